#pragma once
// The board on the screen: squares, pieces, piece counts and the side panel.
#include "core/board.h"

namespace velmoran {

struct FigureLines {
  int top = 4;
  int bottom = 18;
};

// Recounts the position's piece counts, draws every square and the two counts.
void DrawBoard(Position& board);
void DrawSquare(const Position& board, int row, int col);
// Draws a position (one of the search's, say) with its own piece counts, leaving it alone.
void ShowBoardCopy(const Position& board);
FigureLines ScoreLines();
// The displayed row numbers at the board's right edge and the column numbers in its
// bottom line, in cells no other text uses. They do not change with the home row: the player types
// the displayed row.
void ShowBoardCoordinates();
// The column of the displayed row numbers, right of the board.
int RowNumberColumn();
// Displayed row d's number in `attr`, or a blank where the draw countdown's panel stands
// on that line.
void ShowRowNumber(int d, uint8_t attr);
// Men and kings drawn in a side's previous colour take that side's colour now.
void RecolourMen(int old_white, int old_black);
// Shows or clears the countdown of a declined draw.
void ShowSidePanel();

}  // namespace velmoran
