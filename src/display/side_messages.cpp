#include "display/side_messages.h"

#include <string>

#include "display/screen_map.h"
#include "platform/system.h"

namespace velmoran {

ScreenPlace SideMessagePosition(const BoardView& view, Side side) {
  // Each side's prompts sit beside its own home edge, wherever that edge is drawn.
  const int home_row = side == Side::WHITE ? 1 : view.rows;
  const int t = DisplayRow(view, home_row);
  const int line = t == 1 ? ScreenLine(1) - 1 : ScreenLine(t) + 3;
  return ScreenPlace{line, ScreenColumn(1)};
}

void ShowSideMessage(const BoardView& view, const Palette& palette, Side side,
                     std::string_view text, MessageStyle style) {
  TextScreen& screen = sys::Screen();
  const ScreenPlace place = SideMessagePosition(view, side);
  screen.Locate(place.line, place.col);
  SetSideColour(palette, side, style);
  screen.Print(text);
  // A text that reached column 80 has left the line: there is nothing to clear after it.
  if (screen.CursorRow() != place.line) return;
  const int after = screen.CursorCol();
  screen.SetColour(palette.normal, palette.background);
  screen.Print(std::string(TextScreen::COLS - after + 1, ' '));
  screen.Locate(place.line, after);
}

void ClearSideMessage(const BoardView& view, const Palette& palette, Side side) {
  ShowSideMessage(view, palette, side, std::string(TextScreen::COLS + 1 - ScreenColumn(1), ' '),
                  MessageStyle::Plain);
}

void ClearSearchCount(const BoardView& view, const Palette& palette, Side side) {
  TextScreen& screen = sys::Screen();
  const int line = SideMessagePosition(view, side).line;
  if (!screen.RowText(line).starts_with("EVALS:")) return;
  screen.SetColour(palette.normal, palette.background);
  screen.Locate(line, 1);
  screen.Print(std::string(EVAL_COUNT_WIDTH, ' '));
}

}  // namespace velmoran
