#pragma once
// BLACK's closeness to the king for every square the king may move to along one line, in
// vector lanes.
#include <cstdint>
#include <cstring>

#include "rules/fast_board.h"
#include "search/lane_leaves.h"

namespace velmoran::search_parts {

// The helpers work on vectors in place (see Lane16).
// Each lane's set bits counted (masks of a line, below 1024).
[[gnu::always_inline]] inline void CountLaneBits(Lane16& x) {
  x = x - ((x >> 1) & 0x5555);
  x = (x & 0x3333) + ((x >> 2) & 0x3333);
  x = (x + (x >> 4)) & 0x0f0f;
  x = (x + (x >> 8)) & 0x1f;
}

// Lane i gets the sum of lanes 0..i.
[[gnu::always_inline]] inline void RunningSums(Lane16& x) {
  const Lane16 zero{};
  x += __builtin_shufflevector(x, zero, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14);
  x += __builtin_shufflevector(x, zero, 16, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13);
  x += __builtin_shufflevector(x, zero, 16, 16, 16, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11);
  x += __builtin_shufflevector(x, zero, 16, 16, 16, 16, 16, 16, 16, 16, 0, 1, 2, 3, 4, 5, 6, 7);
}

// The sum of all lanes.
[[gnu::always_inline]] inline int LaneSum(const Lane16& lanes) {
  Lane16 x = lanes;
  x += __builtin_shufflevector(x, x, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7);
  x += __builtin_shufflevector(x, x, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3);
  x += __builtin_shufflevector(x, x, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1);
  return static_cast<int16_t>(x[0] + x[1]);
}

// The king on square `at` of a line, moving along it: lane i gets BLACK's closeness with
// the king on square i instead, for every square i of the line that holds no man of
// BLACK. `lines` are BLACK's men of the lines the king crosses (lane i: the line through
// square i), `across` those of the lines beside and along its own (bit i of across[l]:
// square i of line l). A man adds 280 less ten a step away from the king, 500 less on the
// king's row or column, and 1000 beside it: summed by lines, the steps along the king's
// line are the same for every square the king moves to, and those across it come from
// the running sums of the men by line.
[[gnu::always_inline]] inline void KingLineCloseness(const fast_board::Lines& lines,
                                                     const fast_board::Lines& across, int at,
                                                     Lane16& out) {
  const Lane16 zero{};
  const Lane16 lane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  const Lane16 lane_bit = {1,   2,   4,    8,    16,   32,   64,    128,
                           256, 512, 1024, 2048, 4096, 8192, 16384, static_cast<int16_t>(-32768)};
  Lane16 men, men_by_across;
  std::memcpy(&men, lines.data(), sizeof men);
  std::memcpy(&men_by_across, across.data(), sizeof men_by_across);
  CountLaneBits(men);
  CountLaneBits(men_by_across);
  // The steps along the king's line, from the men of the lines across it.
  const Lane16 off_at = lane - static_cast<int16_t>(at);
  const int along_steps = LaneSum(men_by_across * (off_at < 0 ? -off_at : off_at));
  // The steps across, to square i: i (2 P(i) - N) + W - 2 Q(i), with P and Q the running
  // sums of the men and of their lines' numbers, N and W their totals.
  Lane16 counted = men;
  Lane16 weighed = men * lane;
  RunningSums(counted);
  RunningSums(weighed);
  const int16_t all_men = counted[15];
  const int16_t all_weight = weighed[15];
  const Lane16 across_steps = lane * (counted + counted - all_men) + all_weight - weighed - weighed;
  // Beside the new square: the men of the king's line next to it, and those on the lines
  // beside the king's on its line.
  const uint32_t on_line = across[at];
  const Lane16 beside = ((lane_bit & static_cast<int16_t>(on_line << 1)) != 0) +
                        ((lane_bit & static_cast<int16_t>(on_line >> 1)) != 0) +
                        ((lane_bit & static_cast<int16_t>(across[at - 1])) != 0) +
                        ((lane_bit & static_cast<int16_t>(across[at + 1])) != 0);
  const int fixed = 280 * all_men - 10 * along_steps - 500 * LineBits(on_line);
  out = (zero + static_cast<int16_t>(fixed)) - across_steps * 10 - men * 500 - beside * 1230;
}

}  // namespace velmoran::search_parts
