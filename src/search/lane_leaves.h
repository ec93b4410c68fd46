#pragma once
// A man's leaves one way, scored together in vector lanes.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

#include "rules/fast_board.h"
#include "search/evaluation.h"
#include "search/machine_state.h"

namespace velmoran::search_parts {

// Sixteen 16-bit lanes, one per line. No function takes or returns one by value, and those
// that take one by reference are always inlined, so that how a vector is passed never
// depends on the instruction set a caller was built for.
using Lane16 = int16_t __attribute__((vector_size(32)));

// What every lane call below one node shares, worked out once for the node: the material
// parts of the value while the roads are closed, the lanes level with the king and on
// either side of it, and BLACK's closeness term of a man arriving on each lane.
struct LaneNode {
  // WHITE's material part less BLACK's; set here too, as the compiler cannot see the fill.
  Lane16 material_diff{};
  // Along a column (lanes by rows from the king's) and along a row (by columns): the lane
  // level with the king and those before and after it; the term on the king's own line,
  // and the term on any other line but ten a line away (BLACK's nodes only).
  Lane16 level_col, before_col, after_col, term_on_col, term_off_col;
  Lane16 level_row, before_row, after_row, term_on_row, term_off_row;
};

// The constants of the lane arithmetic, read from memory: each is then an operand of the
// instruction that uses it, where the compiler would otherwise build it anew in a register
// at every call (three instructions a constant).
struct LaneConstants {
  Lane16 low_byte, most, minus_one, one, open_road, limit, minus_limit;
};
alignas(32) inline constexpr LaneConstants kLaneConstants = {
    Lane16{} + static_cast<int16_t>(0xff),
    Lane16{} + static_cast<int16_t>(kMostMoves),
    Lane16{} + static_cast<int16_t>(-1),
    Lane16{} + static_cast<int16_t>(1),
    Lane16{} + static_cast<int16_t>(OPEN_ROAD_SCORE),
    Lane16{} + static_cast<int16_t>(WIN_SCORE - 1),
    Lane16{} + static_cast<int16_t>(LOSS_SCORE + 1)};

[[gnu::always_inline]] inline const LaneConstants& Constants() {
  const LaneConstants* k = &kLaneConstants;
#if defined(__GNUC__) && defined(__x86_64__)
  asm("" : "+r"(k));  // hides the values, not the place
#endif
  return *k;
}

// Every lane `value`.
[[gnu::always_inline]] inline void Splat(int value, Lane16& out) {
  Lane16 first{};
  first[0] = static_cast<int16_t>(value);
  out = __builtin_shufflevector(first, first, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

template <int S>
[[gnu::always_inline]] inline void FillLaneNode(const LeafBase& lb, const Board& b, LaneNode& ln) {
  const Lane16 zero{};
  const int white_count = b.count[WHITE];
  const int black_count = b.count[BLACK];
  Splat(10 * (16 * white_count - 9 * black_count) - (16 * black_count - 9 * white_count),
        ln.material_diff);
  const Lane16 lane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  const Lane16 kr = zero + static_cast<int16_t>(lb.king_row);
  const Lane16 kc = zero + static_cast<int16_t>(lb.king_col);
  ln.level_col = lane == kr;
  ln.before_col = lane < kr;
  ln.after_col = lane > kr;
  ln.level_row = lane == kc;
  ln.before_row = lane < kc;
  ln.after_row = lane > kc;
  if constexpr (S == BLACK) {
    // A man d lines from the king along the line and f across it scores 1000 when d + f
    // is 1, else 280 - 10 (d + f), less 500 on the king's row or column.
    const auto terms = [&](const Lane16& king, const Lane16& level, Lane16& on, Lane16& off) {
      const Lane16 diff = lane - king;
      const Lane16 d = diff < 0 ? -diff : diff;
      on = d == 1 ? (zero + static_cast<int16_t>(1000)) : static_cast<int16_t>(-220) - d * 10;
      off = static_cast<int16_t>(280) - d * 10 - (level & static_cast<int16_t>(500));
    };
    terms(kr, ln.level_col, ln.term_on_col, ln.term_off_col);
    terms(kc, ln.level_row, ln.term_on_row, ln.term_off_row);
  }
}

template <int I>
using Line = std::integral_constant<int, I>;

// The joint entries of line I along (a piece of digit D on square I of `along_at`'s line)
// and of line I across (the piece on square `at` of it) added, in lane I's place of a
// 64-bit word of four lanes.
template <int D, int I>
[[gnu::always_inline]] inline uint64_t LineWord(const uint16_t* along_at,
                                                const uint16_t* const* across_at, int at) {
  const uint16_t both =
      static_cast<uint16_t>(along_at[D * fast_board::kPow3[I]] + across_at[I][at]);
  return static_cast<uint64_t>(both) << (16 * (I % 4));
}

// Both sides' moves, capped, after a piece of side S on (r, c) moves along its column
// (Vertical) or its row to line i, in lane i; `from_white` and `from_black` the changes
// along the line it leaves. Lanes of squares it cannot reach hold counts of no meaning,
// which the callers mask. The joint tables are read for every line, reachable or not,
// with no branch (the number of landings varies from call to call too much for a loop's
// end to be foreseen): both sides' counts of the line along and the line across added in
// one word (WHITE's in its low byte, BLACK's in its high byte), four lines to a 64-bit
// word, put in place in the registers, then split once. On a square taken the piece's
// digit carries into the index's next digits; the tables are long enough for that.
template <int S, bool Vertical>
[[gnu::always_inline]] inline void LaneMoveCounts(const LeafBase& lb, int r, int c, int from_white,
                                                  int from_black, Lane16& white, Lane16& black) {
  using fast_board::kPow3;
  constexpr int kDigit = line_tables::JointDigit(S);
  // The line moved along without the piece; the lines across, and the piece's place on
  // those.
  const int along = Vertical ? c : r;
  const int from = Vertical ? r : c;
  const uint16_t* const* across_at = Vertical ? lb.row_at : lb.col_at;
  const uint16_t* along_at =
      (Vertical ? lb.col_at[along] : lb.row_at[along]) - kDigit * kPow3[from];
  const int at = kDigit * kPow3[along];
  using Quads = uint64_t __attribute__((vector_size(32)));
  const auto word = [&](auto... line) {
    return (LineWord<kDigit, decltype(line)::value>(along_at, across_at, at) | ...);
  };
  const Quads quads = {word(Line<1>{}, Line<2>{}, Line<3>{}),
                       word(Line<4>{}, Line<5>{}, Line<6>{}, Line<7>{}), word(Line<8>{}, Line<9>{}),
                       0};
  Lane16 found;
  std::memcpy(&found, &quads, sizeof found);
  // Less the lines across as they stand, each byte lifted by 128 so that neither borrows
  // (a difference stays within 28 of 0).
  using Unsigned16 = uint16_t __attribute__((vector_size(32)));
  Unsigned16 across_lifted;
  std::memcpy(&across_lifted, Vertical ? lb.row_lifted : lb.col_lifted, sizeof across_lifted);
  const Unsigned16 changed = __builtin_convertvector(found, Unsigned16) + across_lifted;
  const int along_moves = Vertical ? lb.col_moves[along] : lb.row_moves[along];
  const int white_rest =
      lb.total[WHITE] + from_white - line_tables::SideMoves(along_moves, WHITE) - 0x80;
  const int black_rest =
      lb.total[BLACK] + from_black - line_tables::SideMoves(along_moves, BLACK) - 0x80;
  const LaneConstants& k = Constants();
  white =
      (__builtin_convertvector(changed, Lane16) & k.low_byte) + static_cast<int16_t>(white_rest);
  black = __builtin_convertvector(changed >> 8, Lane16) + static_cast<int16_t>(black_rest);
  white = white < k.most ? white : k.most;
  black = black < k.most ? black : k.most;
}

// The lanes of a comparison that hold all ones, lane i as bit i.
[[gnu::always_inline]] inline uint32_t LaneBits(const Lane16& mask) {
#if (defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)) || defined(__wasm_simd128__)
  // Each lane narrowed to a byte, and the bytes' sign bits gathered (SSE2's byte mask
  // on any x86-64, wasm SIMD's bitmask).
  using Chars = char __attribute__((vector_size(16)));
  const Chars narrow = __builtin_convertvector(mask, Chars);
#if defined(__wasm_simd128__)
  return wasm_i8x16_bitmask(reinterpret_cast<v128_t>(narrow));
#else
  return static_cast<uint32_t>(__builtin_ia32_pmovmskb128(narrow));
#endif
#else
  // Each lane's bit, the lanes' bits gathered in one word.
  const Lane16 lane_bit = {1,   2,   4,    8,    16,   32,   64,    128,
                           256, 512, 1024, 2048, 4096, 8192, 16384, static_cast<int16_t>(-32768)};
  using Quads = uint64_t __attribute__((vector_size(32)));
  Quads quads;
  const Lane16 bits = lane_bit & mask;
  std::memcpy(&quads, &bits, sizeof quads);
  uint64_t word = quads[0] | quads[1] | quads[2] | quads[3];
  word |= word >> 32;
  word |= word >> 16;
  return static_cast<uint32_t>(word) & 0xffffu;
#endif
}

// All ones in lane i for each bit i of `lines`.
[[gnu::always_inline]] inline void LinesMask(uint32_t lines, Lane16& mask) {
  const Lane16 zero{};
  const Lane16 lane_bit = {1,   2,   4,    8,    16,   32,   64,    128,
                           256, 512, 1024, 2048, 4096, 8192, 16384, static_cast<int16_t>(-32768)};
  mask = ((zero + static_cast<int16_t>(lines)) & lane_bit) != 0;
}

// The greatest of the sixteen lanes: the two halves first, then within one half, whose
// shuffles stay inside a 128-bit lane of the processor (short ones).
[[gnu::always_inline]] inline int LaneMax(const Lane16& x) {
  using Lane8 = int16_t __attribute__((vector_size(16)));
  const Lane8 low = __builtin_shufflevector(x, x, 0, 1, 2, 3, 4, 5, 6, 7);
  const Lane8 high = __builtin_shufflevector(x, x, 8, 9, 10, 11, 12, 13, 14, 15);
  Lane8 m = low > high ? low : high;
  Lane8 t = __builtin_shufflevector(m, m, 4, 5, 6, 7, 0, 1, 2, 3);
  m = m > t ? m : t;
  t = __builtin_shufflevector(m, m, 2, 3, 0, 1, 6, 7, 4, 5);
  m = m > t ? m : t;
  t = __builtin_shufflevector(m, m, 1, 0, 3, 2, 5, 4, 7, 6);
  m = m > t ? m : t;
  return m[0];
}

// The leaves of a man of side S on (r, c) moving along its column (Vertical) or its row to
// the squares `lines` (bit i: row or column i): their values for the parent and both
// sides' move counts, lane i for the move to line i, but for the landings that capture
// (`capturing`), whose lanes the board or the capture leaf fills instead. The line tables
// are read lane by lane; the rest is the fast leaf's arithmetic in the processor's vector
// lanes, its branches turned into selections.
template <int S, bool Vertical>
[[gnu::always_inline]] inline void LaneScores(const LeafBase& lb, const LaneNode& ln, int r, int c,
                                              uint32_t lines, int from_white, int from_black,
                                              int from_closeness, Lane16& value, Lane16& white,
                                              Lane16& black, uint32_t& capturing) {
  constexpr int O = Opponent(S);
  const Lane16 zero{};
  const uint32_t captures = (Vertical ? lb.capture_at_col[c] : lb.capture_at_row[r]) & lines;
  LaneMoveCounts<S, Vertical>(lb, r, c, from_white, from_black, white, black);

  // The king's roads: the piece leaves its square for every lane alike; arriving, it may
  // close a road on the king's column (lanes above or below the king) or, on the king's
  // row, the road on its side.
  const int16_t kr = static_cast<int16_t>(lb.king_row);
  const int16_t kc = static_cast<int16_t>(lb.king_col);
  const uint32_t col_pieces = lb.king_col_pieces ^ (c == kc ? Bit(r) : 0u);
  const uint32_t row_pieces = lb.king_row_pieces ^ (r == kr ? Bit(c) : 0u);
  const int up = (col_pieces & lb.road_up) == 0;
  const int down = (col_pieces & lb.road_down) == 0;
  const int left = (row_pieces & lb.road_left) == 0;
  const int right = (row_pieces & lb.road_right) == 0;
  Lane16 roads = (zero + static_cast<int16_t>(up + down + left + right));
  if constexpr (Vertical) {
    if (c == kc) {
      roads -=
          (ln.before_col & static_cast<int16_t>(up)) + (ln.after_col & static_cast<int16_t>(down));
    }
    const int16_t side_road = static_cast<int16_t>(c < kc ? left : c > kc ? right : 0);
    roads -= ln.level_col & side_road;
  } else {
    if (r == kr) {
      roads -= (ln.before_row & static_cast<int16_t>(left)) +
               (ln.after_row & static_cast<int16_t>(right));
    }
    const int16_t side_road = static_cast<int16_t>(r < kr ? up : r > kr ? down : 0);
    roads -= ln.level_row & side_road;
  }

  // BLACK's closeness: the man's term from its new square.
  Lane16 closeness = (zero + static_cast<int16_t>(lb.closeness));
  if constexpr (S == BLACK) {
    const int across = Vertical ? (c > kc ? c - kc : kc - c) : (r > kr ? r - kr : kr - r);
    Lane16 term;
    if (across == 0) {
      term = Vertical ? ln.term_on_col : ln.term_on_row;
    } else {
      term = (Vertical ? ln.term_off_col : ln.term_off_row) - static_cast<int16_t>(10 * across);
      if (across == 1)
        term =
            (Vertical ? ln.level_col : ln.level_row) ? (zero + static_cast<int16_t>(1000)) : term;
    }
    closeness = term + static_cast<int16_t>(lb.closeness - from_closeness);
  }

  // The score from the view of O, as ScoreFromParts gives it: with a road open, a BLACK
  // value below -1 only takes the difference past the limit it is cut to. With the roads
  // closed both material parts enter as one difference.
  static_assert(OPEN_ROADS_SCORE == OPEN_ROAD_SCORE + 1);
  const LaneConstants& k = Constants();
  const Lane16 closed = roads == 0;
  const Lane16 black_part = black + closeness;
  const Lane16 black_open = black_part > k.minus_one ? black_part : k.minus_one;
  const Lane16 white_open = k.open_road - (roads > k.one);
  const Lane16 closed_diff =
      O == WHITE ? white - black_part + ln.material_diff : black_part - white - ln.material_diff;
  const Lane16 open_diff = O == WHITE ? white_open - black_open : black_open - white_open;
  Lane16 diff = closed ? closed_diff : open_diff;
  diff = diff > k.limit ? k.limit : diff;
  diff = diff < k.minus_limit ? k.minus_limit : diff;
  value = zero - diff;
  capturing = captures;
}

// The same into memory, with the leaves that better `best` (by line; the lanes of other
// lines and of captures never do).
template <int S, bool Vertical>
[[gnu::always_inline]] inline void MachineState::LaneLeaves(const LaneNode& ln, int r, int c,
                                                            uint32_t lines, int from_white,
                                                            int from_black, int from_closeness,
                                                            int best, int16_t* values,
                                                            int16_t* whites, int16_t* blacks,
                                                            uint32_t& capturing, uint32_t& beats) {
  Lane16 value, white, black;
  LaneScores<S, Vertical>(leaf_base, ln, r, c, lines, from_white, from_black, from_closeness, value,
                          white, black, capturing);
  std::memcpy(values, &value, sizeof value);
  std::memcpy(whites, &white, sizeof white);
  std::memcpy(blacks, &black, sizeof black);
  beats = LaneBits(value > static_cast<int16_t>(best)) & lines & ~capturing;
}

}  // namespace velmoran::search_parts
