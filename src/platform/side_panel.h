#pragma once
// Text beside the 80 x 25 screen, where a backend has room for it: a terminal larger than
// the screen draws it in its border area, a web page beside its canvas. The game decides
// the lines; the backend only places them, and shows nothing where there is no room, so
// the screen's own cells are never covered.
#include <cstdint>
#include <string>
#include <vector>

namespace velmoran {

struct PanelLine {
  std::string text;  // code page 437
  uint8_t attr = 0x07;
  friend bool operator==(const PanelLine&, const PanelLine&) = default;
};

struct SidePanel {
  // The columns the longest line needs: a backend with fewer shows none of them.
  int width = 0;
  // The first line is a heading. When the lines do not all fit, the heading stays and the
  // earliest lines after it are left out, so the newest are seen.
  std::vector<PanelLine> lines;
  friend bool operator==(const SidePanel&, const SidePanel&) = default;
};

// The cells a backend has beside the screen: 0 columns when it has none.
struct PanelRoom {
  int cols = 0;
  int rows = 0;
  friend bool operator==(const PanelRoom&, const PanelRoom&) = default;
};

// Whether the panel fits at all, and which of its lines a room of that size shows.
bool PanelFits(const SidePanel& panel, const PanelRoom& room);
std::vector<PanelLine> VisiblePanelLines(const SidePanel& panel, const PanelRoom& room);

}  // namespace velmoran
