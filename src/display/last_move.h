#pragma once
// The move shown last at a glance: the coordinates of its two squares lit beside and below
// the board, its line of the move list highlighted, and, only when the player has turned
// them on, marks on its squares themselves (from, to, and the square of a man it took).
#include <cstddef>

#include "core/move_log.h"
#include "display/board_view.h"
#include "display/palette.h"

namespace velmoran {

enum class SquareMark { From, To, Captured, Hint };

// Move number `shown` (from 1; 0 for none) of `log`, on a board drawn as it stood after
// that move; `square_marks` marks its squares too.
void ShowMoveAt(const BoardView& view, const Palette& palette, const MoveLog& log, size_t shown,
                bool square_marks);
// The same for the last move of `log`.
void ShowLastMove(const BoardView& view, const Palette& palette, const MoveLog& log,
                  bool square_marks);
// Marks a square (board row and column) in the two blanks beside its picture; drawing the
// square again takes the mark away.
void MarkSquare(const BoardView& view, const Palette& palette, int row, int col, SquareMark mark);

}  // namespace velmoran
