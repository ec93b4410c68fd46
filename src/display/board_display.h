#pragma once
// The board on the screen: squares, pieces, piece counts and the side panel.
#include <cstdint>

#include "core/board.h"
#include "core/side.h"
#include "display/board_view.h"
#include "display/palette.h"

namespace velmoran {

struct FigureLines {
  int top = 4;
  int bottom = 18;
};

// The countdown of a declined draw beside the board, while it runs.
struct CountdownPanel {
  bool shown = false;
  Side offerer = Side::WHITE;  // the panel is in the colour of the side that offered
  int rounds_left = 0;         // below 0 shows as 0
  int difference = 0;          // the decliner's pieces less the offerer's when it declined
};

// Recounts the position's piece counts, draws every square and the two counts.
void DrawBoard(const BoardView& view, const Palette& palette, Position& board);
void DrawSquare(const BoardView& view, const Palette& palette, const Position& board, int row,
                int col);
// Draws a position (one of the search's, say) with its own piece counts, leaving it alone.
void ShowBoardCopy(const BoardView& view, const Palette& palette, const Position& board);
FigureLines ScoreLines(const BoardView& view);
// The displayed row numbers at the board's right edge and the column numbers in its
// bottom line, in cells no other text uses. They do not change with the home row: the player types
// the displayed row.
void ShowBoardCoordinates(const BoardView& view, const Palette& palette);
// The column of the displayed row numbers, right of the board.
int RowNumberColumn(const BoardView& view);
// Displayed row d's number in `attr`, or a blank where the draw countdown's panel stands
// on that line.
void ShowRowNumber(const BoardView& view, int d, uint8_t attr);
// Men and kings drawn in a side's previous colour take the palette's colour of that side.
void RecolourMen(const BoardView& view, const Palette& palette, int old_white, int old_black);
// Shows the countdown of a declined draw, or clears its place when none runs.
void ShowSidePanel(const BoardView& view, const Palette& palette, const CountdownPanel& panel);

}  // namespace velmoran
