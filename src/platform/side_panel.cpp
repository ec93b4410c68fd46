/*
 * Picks the panel lines a room can show, or none when the panel does not fit.
 */
#include "platform/side_panel.h"

namespace velmoran {

bool PanelFits(const SidePanel& panel, const PanelRoom& room) {
  return !panel.lines.empty() && room.rows > 0 && room.cols >= panel.width;
}

std::vector<PanelLine> VisiblePanelLines(const SidePanel& panel, const PanelRoom& room) {
  if (!PanelFits(panel, room)) return {};
  const size_t rows = static_cast<size_t>(room.rows);
  if (panel.lines.size() <= rows) return panel.lines;
  std::vector<PanelLine> shown{panel.lines.front()};
  // Ten lines in four rows give the first and the last three; PanelFits ensures rows >= 1, so rows
  // - 1 cannot wrap.
  shown.insert(shown.end(), panel.lines.end() - static_cast<long>(rows - 1), panel.lines.end());
  return shown;
}

}  // namespace velmoran
