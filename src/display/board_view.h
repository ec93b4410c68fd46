#pragma once
// The board's shape as the screen shows it: its rows and columns, and which side's home row
// is drawn at the bottom.
namespace velmoran {

struct BoardView {
  int rows = 9;
  int cols = 9;
  bool white_home_at_bottom = false;
  friend constexpr bool operator==(const BoardView&, const BoardView&) = default;
};

}  // namespace velmoran
