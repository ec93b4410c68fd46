#pragma once
// Where the board's squares stand on the screen, and the rows as the player sees them.
#include "display/board_view.h"

namespace velmoran {

// The displayed row of a board row (its own inverse): mirrored when WHITE's home row is at
// the bottom.
constexpr int DisplayRow(const BoardView& view, int row) {
  return view.white_home_at_bottom ? view.rows - row + 1 : row;
}
// Screen line and column of the anchor of displayed row d, column c.
constexpr int ScreenLine(int d) {
  return 2 * (d - 1) + 3;
}
constexpr int ScreenColumn(int c) {
  return 5 * (c - 1) + 29;
}

}  // namespace velmoran
