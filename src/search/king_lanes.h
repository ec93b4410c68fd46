#pragma once
// The king's leaves one way, scored together in vector lanes.
#include <bit>
#include <cstdint>
#include <cstring>

#include "rules/fast_board.h"
#include "search/evaluation.h"
#include "search/king_closeness.h"
#include "search/lane_leaves.h"
#include "search/machine_state.h"

namespace velmoran::search_parts {

// The leaves of WHITE's king on (r, c), off the edges, moving along its column (Vertical)
// or its row to the squares `lines` (bit i: row or column i): their values for the parent
// and both sides' move counts, lane i for the move to line i, as a man's leaves are
// scored, but with the king's roads and BLACK's closeness counted from its new square.
// With the option, the landings that capture are left to the board (`capturing`).
template <bool Vertical>
[[gnu::always_inline]] inline void MachineState::KingLaneLeaves(
    int r, int c, uint32_t lines, int from_white, int from_black, int best, int16_t* values,
    int16_t* whites, int16_t* blacks, uint32_t& capturing, uint32_t& beats) {
  constexpr int S = WHITE;
  using fast_board::kPow3;
  const Board& b = board;
  const LeafBase& lb = leaf_base;
  const int along = Vertical ? c : r;
  const int from = Vertical ? r : c;
  const int length = Vertical ? rules.rows : rules.cols;
  const int width = Vertical ? rules.cols : rules.rows;
  const Lane16 zero{};
  const Lane16 lane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

  // Both sides' moves, from the line tables lane by lane, as for a man.
  const uint32_t captures =
      rules.king_assists ? (Vertical ? lb.capture_at_col[c] : lb.capture_at_row[r]) & lines : 0u;
  Lane16 white, black;
  LaneMoveCounts<S, Vertical>(lb, r, c, from_white, from_black, white, black);
  std::memcpy(whites, &white, sizeof white);
  std::memcpy(blacks, &black, sizeof black);

  // The king's roads from its new square: along its line, the pieces of its line but
  // itself on either side of the lane's square; across, the pieces of the lane's line on
  // either side of the king's.
  const auto& along_white = Vertical ? b.side_col[WHITE] : b.side_row[WHITE];
  const auto& along_black = Vertical ? b.side_col[BLACK] : b.side_row[BLACK];
  const uint32_t along_pieces =
      (static_cast<uint32_t>(along_white[along]) | along_black[along]) & ~Bit(from);
  Lane16 cross_white, cross_black;
  std::memcpy(&cross_white, (Vertical ? b.side_row[WHITE] : b.side_col[WHITE]).data(),
              sizeof cross_white);
  std::memcpy(&cross_black, (Vertical ? b.side_row[BLACK] : b.side_col[BLACK]).data(),
              sizeof cross_black);
  const Lane16 cross_pieces = cross_white | cross_black;
  // Lane i: the bits below i, and those above it.
  const Lane16 below = {0,   1,   3,    7,    15,   31,   63,    127,
                        255, 511, 1023, 2047, 4095, 8191, 16383, 32767};
  const Lane16 above = {-2,    -4,    -8,    -16,    -32,
                        -64,   -128,  -256,  -512,   -1024,
                        -2048, -4096, -8192, -16384, static_cast<int16_t>(-32768),
                        0};
  const Lane16 pieces_along = zero + static_cast<int16_t>(along_pieces);
  const Lane16 open = ((pieces_along & below) == 0) + ((pieces_along & above) == 0) +
                      ((cross_pieces & static_cast<int16_t>(Span(1, along - 1))) == 0) +
                      ((cross_pieces & static_cast<int16_t>(Span(along + 1, width))) == 0);
  const Lane16 roads = -open;

  Lane16 closeness;
  KingLineCloseness(Vertical ? b.side_row[BLACK] : b.side_col[BLACK],
                    Vertical ? b.side_col[BLACK] : b.side_row[BLACK], along, closeness);

  // The score from BLACK's view, as ScoreFromParts gives it (see LaneLeaves).
  const int white_count = b.count[WHITE];
  const int black_count = b.count[BLACK];
  const Lane16 closed = roads == 0;
  const Lane16 white_value =
      closed ? white + static_cast<int16_t>(10 * (16 * white_count - 9 * black_count))
             : (roads >= 2 ? (zero + static_cast<int16_t>(OPEN_ROADS_SCORE))
                           : (zero + static_cast<int16_t>(OPEN_ROAD_SCORE)));
  Lane16 black_value = black + closeness +
                       (closed & (zero + static_cast<int16_t>(16 * black_count - 9 * white_count)));
  black_value =
      closed ? black_value : (black_value < -1 ? (zero + static_cast<int16_t>(-1)) : black_value);
  Lane16 diff = black_value - white_value;
  const Lane16 limit = (zero + static_cast<int16_t>(WIN_SCORE - 1));
  diff = diff > limit ? limit : diff;
  diff = diff < -limit ? -limit : diff;
  // On an edge the king has won.
  const Lane16 edge = (lane == 1) | (lane == static_cast<int16_t>(length));
  const Lane16 value = edge ? (zero + static_cast<int16_t>(WIN_SCORE)) : -diff;
  std::memcpy(values, &value, sizeof value);

  const Lane16 lane_bit = {1,   2,   4,    8,    16,   32,   64,    128,
                           256, 512, 1024, 2048, 4096, 8192, 16384, static_cast<int16_t>(-32768)};
  const int16_t plain = static_cast<int16_t>(lines & ~captures);
  const Lane16 better = lane_bit & (zero + plain) & (value > static_cast<int16_t>(best));
  using Quads = uint64_t __attribute__((vector_size(32)));
  Quads quads;
  std::memcpy(&quads, &better, sizeof quads);
  uint64_t word = quads[0] | quads[1] | quads[2] | quads[3];
  word |= word >> 32;
  word |= word >> 16;
  beats = static_cast<uint32_t>(word & 0xFFFFu);
  capturing = captures;
}

}  // namespace velmoran::search_parts
