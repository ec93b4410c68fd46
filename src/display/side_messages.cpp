#include "display/side_messages.h"

#include <string>

#include "core/game_state.h"
#include "display/screen_map.h"
#include "platform/system.h"
#include "rules/position.h"

namespace velmoran {
namespace {


}  // namespace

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
  ShowSideMessage(side, std::string(TextScreen::COLS + 1 - ScreenColumn(1), ' '), MessageStyle::Plain);
}

}  // namespace velmoran
