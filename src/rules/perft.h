#pragma once
// Counting move sequences ("perft"): how many sequences of exactly `depth` moves the
// rules allow from a position. A position whose game is over (the king on an edge, or
// no king on the board) has no moves. The count checks the move generator against other
// implementations of the rules, so it runs on the game's own generator and makes no
// list at the last move: the leaves are counted from the occupancy masks.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/board.h"
#include "core/random_source.h"
#include "core/side.h"
#include "rules/fast_board.h"

namespace velmoran {

inline constexpr int PERFT_MAX_DEPTH = PLIES - 2;

// From `board` with `side` to move; depth 0..PERFT_MAX_DEPTH. Counts on a copy of the
// board and draws from `random` (the generator shuffles).
uint64_t Perft(const fast_board::Board& board, const fast_board::Rules& rules, Side side,
               RandomSource& random, int depth);

struct PerftBranch {
  MoveRecord move{};
  uint64_t count = 0;  // sequences that start with this move
};
// The count under each first move, the moves sorted by from-row, from-column, to-row,
// to-column; depth 1..PERFT_MAX_DEPTH. `counted`, when given, hears of each first move
// as its count is done (how many are done, of how many), for a long count's progress.
std::vector<PerftBranch> PerftDivide(
    const fast_board::Board& board, const fast_board::Rules& rules, Side side, RandomSource& random,
    int depth, const std::function<void(size_t done, size_t total)>& counted = {});

}  // namespace velmoran
