// The move-sequence counts of the initial position, pinned: any change to the move rules,
// the captures or the king's capture shows here first.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/random_source.h"
#include "rules/fast_board.h"
#include "rules/perft.h"
#include "rules/position.h"

namespace velmoran {
namespace {

uint64_t InitialCount(int depth, bool king_assists) {
  const fast_board::Rules rules = fast_board::MakeRules(9, 9, 5, 5, king_assists);
  const fast_board::Board board = fast_board::FromPosition(InitialPosition(), rules);
  RandomSource random(1);
  return Perft(board, rules, Side::WHITE, random, depth);
}

struct PinnedCount {
  int depth;
  bool king_assists;
  uint64_t count;
};

// Depth 4 takes some 25 ms a count in an optimised build: every depth runs in the fast tests.
TEST(PerftCounts, TheInitialPositionCountsAsItAlwaysHas) {
  const PinnedCount pinned[] = {
      {1, false, 56},      {1, true, 56},      {2, false, 4'408},      {2, true, 4'408},
      {3, false, 251'856}, {3, true, 251'856}, {4, false, 20'023'952}, {4, true, 20'023'920},
  };
  for (const PinnedCount& p : pinned)
    EXPECT_EQ(InitialCount(p.depth, p.king_assists), p.count)
        << "depth " << p.depth << (p.king_assists ? " with KingAssists" : "");
}

}  // namespace
}  // namespace velmoran
