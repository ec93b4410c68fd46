#pragma once
// The board's squares, the initial position and the header of a position, for a board of
// any size up to 9 x 9.
#include "core/board.h"
#include "rules/fast_board.h"

namespace velmoran {

// 1..rows x 1..cols.
inline bool IsOnBoard(int row, int col, int rows, int cols) {
  return row >= 1 && row <= rows && col >= 1 && col <= cols;
}

// The initial position on the 9 x 9 board, its pieces counted (the king cells of its
// header stay 0 until a ply recounts them).
Position InitialPosition();
// Recounts WhiteCount and BlackCount from the squares of rows x cols.
void CountPieces(Position& position, int rows, int cols);
// The header from the squares of rows x cols: the pieces of each side (as the fast board
// counts them) and the king found last in row-major scan order; a position without a king
// keeps the king cells it had.
void RecountHeader(Position& position, int rows, int cols);
// Copies rows 1..rows, columns 0..cols, and the whole header row, so that a board with
// fewer than five columns keeps its king cells.
void CopySquares(const Position& from, Position& to, int rows, int cols);

// The fast board of a position's cells, with its header's king square (with two kings on
// the board, the one that moved last, not the last in scan order).
fast_board::Board BoardOfCells(const Position& position, const fast_board::Rules& rules);
// Plays a legal move for `side` on the cells and applies its one capture: the moved
// piece's squares, the captured square and the header's counts and king change, nothing
// else.
void PlayOnCells(Position& position, const fast_board::Rules& rules, int side, int from_row,
                 int from_col, int to_row, int to_col);

}  // namespace velmoran
