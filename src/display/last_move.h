#pragma once
// The move shown last at a glance: the coordinates of its two squares lit beside and below
// the board, its line of the move list highlighted, and, only when the player has turned
// them on, marks on its squares themselves (from, to, and the square of a man it took).
#include <cstddef>

namespace velmoran {

enum class SquareMark { From, To, Captured, Hint };

// Move number `shown` (from 1; 0 for none) of the game's log, on a board drawn as it stood
// after that move.
void ShowMoveAt(size_t shown);
// The same for the game's last move, on the game's board.
void ShowLastMove();
// Marks a square (board row and column) in the two blanks beside its picture; drawing the
// square again takes the mark away.
void MarkSquare(int row, int col, SquareMark mark);

}  // namespace velmoran
