#include "display/side_messages.h"

#include <string>

#include "core/game_state.h"
#include "display/screen_map.h"
#include "platform/system.h"
#include "rules/position.h"

namespace velmoran {
ScreenPlace SideMessagePosition(int side) {
  // Each side's prompts sit beside its own home edge, wherever that edge is drawn.
  const int home_row = side == WHITE ? 1 : Game.Rows;
  const int t = DisplayRow(home_row);
  const int line = t == 1 ? ScreenLine(1) - 1 : ScreenLine(t) + 3;
  return ScreenPlace{line, ScreenColumn(1)};
}

void ShowSideMessage(int side, std::string_view text, MessageStyle style) {
  TextScreen& screen = sys::Screen();
  const ScreenPlace place = SideMessagePosition(side);
  screen.Locate(place.line, place.col);
  SetSideColour(side, style);
  screen.Print(text);
  // A text that reached column 80 has left the line: there is nothing to clear after it.
  if (screen.CursorRow() != place.line) return;
  const int after = screen.CursorCol();
  screen.SetColour(Game.NormalColour, Game.BackgroundColour);
  screen.Print(std::string(TextScreen::COLS - after + 1, ' '));
  screen.Locate(place.line, after);
}

void ClearSideMessage(int side) {
  ShowSideMessage(side, std::string(TextScreen::COLS + 1 - ScreenColumn(1), ' '),
                  MessageStyle::Plain);
}

void ClearSearchCount(int side) {
  TextScreen& screen = sys::Screen();
  const int line = SideMessagePosition(side).line;
  if (!screen.RowText(line).starts_with("EVALS:")) return;
  screen.SetColour(Game.NormalColour, Game.BackgroundColour);
  screen.Locate(line, 1);
  screen.Print(std::string(EVAL_COUNT_WIDTH, ' '));
}

}  // namespace velmoran
