/*
 * Points out one move of the game on a board that is already drawn. ShowMoveAt redraws the
 * coordinates and the move list, lights the digits of the move's two squares and, if wanted, marks
 * those squares and a captured one. It draws no squares itself; DrawSquare blanks the cells that
 * hold the marks, so redrawing a square removes them.
 */
#include "display/last_move.h"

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
void LightCoordinates(const BoardView& view, const Palette& palette, int row, int col) {
  if (!IsOnBoard(row, col, view.rows, view.cols)) return;
  TextScreen& screen = sys::Screen();
  const uint8_t lit = MakeAttr(palette.normal + palette.bright_offset, palette.background);
  const int d = DisplayRow(view, row);
  if (d <= 9) ShowRowNumber(view, d, lit);
  // One character cell holds one digit, hence the limit of 9.
  if (col <= 9) screen.PutCell(ScreenLine(view.rows) + 2, ScreenColumn(col) + 2, '0' + col, lit);
}

}  // namespace

void MarkSquare(const BoardView& view, const Palette& palette, int row, int col, SquareMark mark) {
  if (!IsOnBoard(row, col, view.rows, view.cols)) return;
  const bool colour = palette.colour_mode;
  const int bg = colour ? palette.blue : palette.black;
  int fg = colour ? palette.echo : 15;
  // From and To both keep these pointers; only Captured and Hint replace them.
  uint8_t left = RIGHT_POINTER;
  uint8_t right = LEFT_POINTER;
  if (mark == SquareMark::Captured) {
    fg = colour ? palette.red + palette.bright_offset : 15;
    left = right = '*';
  } else if (mark == SquareMark::Hint) {
    fg = colour ? palette.green + palette.bright_offset : 15;
    left = '>';
    right = '<';
  }
  TextScreen& screen = sys::Screen();
  const int line = ScreenLine(DisplayRow(view, row)) + 1;
  const int anchor = ScreenColumn(col);
  // The piece's picture fills anchor + 1 to anchor + 3, so marks at anchor and anchor + 4 leave it
  // whole.
  screen.PutCell(line, anchor, left, MakeAttr(fg, bg));
  screen.PutCell(line, anchor + 4, right, MakeAttr(fg, bg));
}

void ShowMoveAt(const BoardView& view, const Palette& palette, const MoveLog& log, size_t shown,
                bool square_marks) {
  // This comes first because it dims every digit, putting out those lit for another move.
  ShowBoardCoordinates(view, palette);
  ShowMoveList(palette, log, shown);
  // A count of 0 stands before the first move: the list is shown, but there is no move to light,
  // and shown - 1 would wrap around.
  if (shown == 0 || shown > log.moves.size()) return;
  const PlayedMove& played = log.moves[shown - 1];
  const MoveRecord& m = played.move;
  LightCoordinates(view, palette, m.FromRow, m.FromCol);
  LightCoordinates(view, palette, m.ToRow, m.ToCol);
  if (!square_marks) return;
  MarkSquare(view, palette, m.FromRow, m.FromCol, SquareMark::From);
  MarkSquare(view, palette, m.ToRow, m.ToCol, SquareMark::To);
  if (played.Captured()) {
    MarkSquare(view, palette, played.captured_row, played.captured_col, SquareMark::Captured);
  }
}

void ShowLastMove(const BoardView& view, const Palette& palette, const MoveLog& log,
                  bool square_marks) {
  ShowMoveAt(view, palette, log, log.moves.size(), square_marks);
}

}  // namespace velmoran
