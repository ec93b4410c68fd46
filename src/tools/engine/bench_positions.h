#pragma once
// The fixed positions that `velmoran-engine bench` searches: the initial position with
// both KingAssists settings and a few middle-game positions.
#include <array>
#include <string_view>
#include <vector>

namespace velmoran {

struct BenchPosition {
  std::string_view name;
  // Board rows 1..9 from the top; W a WHITE man, K the king, B a BLACK man, . empty.
  std::array<std::string_view, 9> rows;
  int side_to_move = 1;
  bool king_assists = false;
};

const std::vector<BenchPosition>& BenchPositions();
// Makes the position the game in progress on a 9 x 9 board.
void SetUpBenchPosition(const BenchPosition& position);

}  // namespace velmoran
