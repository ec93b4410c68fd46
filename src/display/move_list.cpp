#include "display/move_list.h"

#include <algorithm>
#include <string>

#include "core/game_state.h"
#include "platform/system.h"
#include "platform/text_screen.h"
#include "rules/algebraic_notation.h"

namespace velmoran {

std::string MoveListLine(const PlayedMove& played) {
  std::string number = std::to_string(played.round);
  if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
  std::string line = number + (played.side == BLACK ? "... " : ". ");
  line += MoveNotation(played.move, Coords::Algebraic);
  if (played.Captured()) {
    line += " x" + SquareNotation(played.captured_row, played.captured_col, Coords::Algebraic);
  }
  return line;
}

SidePanel MoveListPanel(const MoveLog& log, size_t shown) {
  const GameState& g = Game;
  SidePanel panel;
  panel.lines.push_back(
      PanelLine{"MOVES", MakeAttr(g.NormalColour + g.BrightOffset, g.BorderColour)});
  const uint8_t highlight = MakeAttr(g.ColourMode ? 1 : 0, 7);
  for (size_t i = 0; i < log.moves.size(); ++i) {
    const PlayedMove& played = log.moves[i];
    const int fg = played.side == BLACK ? g.BlackColour : g.WhiteColour;
    const uint8_t attr = i + 1 == shown ? highlight : MakeAttr(fg, g.BorderColour);
    panel.lines.push_back(PanelLine{MoveListLine(played), attr});
  }
  for (const PanelLine& line : panel.lines)
    panel.width = std::max(panel.width, static_cast<int>(line.text.size()));
  return panel;
}

namespace {
size_t last_shown = 0;
}  // namespace

void ShowMoveList(size_t shown) {
  last_shown = shown;
  sys::SetSidePanel(MoveListPanel(Game.Moves, shown));
}

void RecolourMoveList() {
  // Before the first game there is no list to recolour.
  if (sys::CurrentSidePanel().lines.empty()) return;
  ShowMoveList(last_shown);
}

}  // namespace velmoran
