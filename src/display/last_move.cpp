#include "display/last_move.h"

#include "core/game_state.h"
#include "display/board_display.h"
#include "display/move_list.h"
#include "display/screen_map.h"
#include "platform/system.h"
#include "rules/position.h"

namespace velmoran {
namespace {

constexpr uint8_t RIGHT_POINTER = 16;
constexpr uint8_t LEFT_POINTER = 17;

// Lights the row digit right of the board and the column digit below it of a square.
void LightCoordinates(int row, int col) {
  const GameState& g = Game;
  if (!IsOnBoard(row, col, g.Rows, g.Cols)) return;
  TextScreen& screen = sys::Screen();
  const uint8_t lit = MakeAttr(g.NormalColour + g.BrightOffset, g.BackgroundColour);
  const int d = DisplayRow(row);
  if (d <= 9) ShowRowNumber(d, lit);
  if (col <= 9) screen.PutCell(ScreenLine(g.Rows) + 2, ScreenColumn(col) + 2, '0' + col, lit);
}

}  // namespace

void MarkSquare(int row, int col, SquareMark mark) {
  const GameState& g = Game;
  if (!IsOnBoard(row, col, g.Rows, g.Cols)) return;
  const bool colour = g.ColourMode != 0;
  const int bg = colour ? g.ColourBlue : g.ColourBlack;
  int fg = colour ? g.EchoColour : 15;
  uint8_t left = RIGHT_POINTER;
  uint8_t right = LEFT_POINTER;
  if (mark == SquareMark::Captured) {
    fg = colour ? g.ColourRed + g.BrightOffset : 15;
    left = right = '*';
  } else if (mark == SquareMark::Hint) {
    fg = colour ? g.ColourGreen + g.BrightOffset : 15;
    left = '>';
    right = '<';
  }
  TextScreen& screen = sys::Screen();
  const int line = ScreenLine(DisplayRow(row)) + 1;
  const int anchor = ScreenColumn(col);
  screen.PutCell(line, anchor, left, MakeAttr(fg, bg));
  screen.PutCell(line, anchor + 4, right, MakeAttr(fg, bg));
}

void ShowMoveAt(size_t shown) {
  const GameState& g = Game;
  ShowBoardCoordinates();
  ShowMoveList(shown);
  if (shown == 0 || shown > g.Moves.moves.size()) return;
  const PlayedMove& played = g.Moves.moves[shown - 1];
  const MoveRecord& m = played.move;
  LightCoordinates(m.FromRow, m.FromCol);
  LightCoordinates(m.ToRow, m.ToCol);
  if (!g.LastMoveMarks) return;
  MarkSquare(m.FromRow, m.FromCol, SquareMark::From);
  MarkSquare(m.ToRow, m.ToCol, SquareMark::To);
  if (played.Captured()) MarkSquare(played.captured_row, played.captured_col, SquareMark::Captured);
}

void ShowLastMove() {
  ShowMoveAt(Game.Moves.moves.size());
}

}  // namespace velmoran
