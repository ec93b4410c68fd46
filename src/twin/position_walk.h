#pragma once
// Positions for the differential tests and the benchmarks: reached by random play from
// the initial position (or from a scattered set-up on a smaller board), with BLOCKED
// squares dropped in and either KingAssists setting. The walk plays with the literal
// twin, so the positions do not depend on the code under test.
#include <cstdint>
#include <random>
#include <vector>

#include "core/board.h"

namespace velmoran::twin {

struct WalkPosition {
  Position board{};
  int16_t rows = 9;
  int16_t cols = 9;
  int16_t throne_row = 5;
  int16_t throne_col = 5;
  int16_t side_to_move = 1;
  bool king_assists = false;
};

// `count` positions from walks seeded by `seed` (which also seeds the game's random
// source). With `vary`, boards smaller than 9 x 9,
// BLOCKED squares and a king of BLACK now and then; without it, 9 x 9 games from the
// initial position only.
std::vector<WalkPosition> RandomWalkPositions(int count, uint64_t seed, bool vary);

// Puts the position into the game-state record: GameBoard, Rows, Cols, the throne,
// SideToMove and KingAssists; then LoadGamePosition() (the game's own).
void InstallPosition(const WalkPosition& p);

}  // namespace velmoran::twin
