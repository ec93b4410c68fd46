#pragma once
// A position written on one line, for the set-up tag of a game record that does not start
// from the initial position: the rows from BLACK's home edge (row 9) down to WHITE's
// (row 1), separated by "/", each from column a to the last, W a WHITE man, K the king,
// B a BLACK man, k a king of BLACK, X a blocked square and a digit for that many empty
// squares; then the side to move ("w" or "b") and the round of its move. The initial
// position with WHITE to move in round 1:
//   3BBB3/4B4/4W4/B3W3B/BBWWKWWBB/B3W3B/4W4/4B4/3BBB3 w 1
#include <optional>
#include <string>
#include <string_view>

#include "core/board.h"
#include "core/side.h"

namespace velmoran {

struct RecordStart {
  Position board{};  // squares, with the header counted: piece counts and the king's square
  int rows = 9;
  int cols = 9;
  Side side = Side::WHITE;
  int round = 1;
};

std::string WriteSetUp(const RecordStart& setup);
// Nothing when the text is not a position of 1..9 rows of one width 1..9, a side and a
// round 1..32767.
std::optional<RecordStart> ReadSetUp(std::string_view text);

}  // namespace velmoran
