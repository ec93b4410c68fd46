#pragma once
// Where the board's squares stand on the screen, and the rows as the player sees them.

namespace velmoran {

// The displayed row of a board row (its own inverse): mirrored when WhiteHomeAtBottom.
int DisplayRow(int row);
// Screen line and column of the anchor of displayed row d, column c.
constexpr int ScreenLine(int d) {
  return 2 * (d - 1) + 3;
}
constexpr int ScreenColumn(int c) {
  return 5 * (c - 1) + 29;
}

}  // namespace velmoran
