#pragma once
// The four shuffled orders of a move generation, drawn from the random source, and the
// moves of a node walked in the order the move list would hold them.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "core/board.h"
#include "core/four_shuffles.h"
#include "core/random_source.h"
#include "rules/fast_board.h"
#include "search/order_map.h"

namespace velmoran::search_parts {

using fast_board::Bit;
using fast_board::Board;
using fast_board::Reach;
using fast_board::Rules;
using fast_board::Walled;

// The moves of one node in exactly the order the move list would hold them, after the
// same four shuffles of the random source: rows in the shuffled row order, the row's
// pieces in the shuffled column order, a piece's vertical moves (shuffled target rows)
// before its horizontal ones (shuffled target columns).
struct MoveStream {
  int side = 0;
  // The four shuffled orders, line order(k) in nibble k of each word.
  uint64_t row_order = 0;
  uint64_t col_order = 0;
  uint64_t target_row_order = 0;
  uint64_t target_col_order = 0;
  // Where the lines stand in the shuffled orders: built for the walk of a node of leaves,
  // which looks up every row and every piece's targets; the interior plies' moves read
  // the orders themselves.
  OrderMap row_position;
  OrderMap col_position;
  OrderMap target_row_position;
  OrderMap target_col_position;
  int row_index = 0;
  uint32_t pieces_left = 0;
  int from_row = 0;
  int from_col = 0;
  uint32_t vertical_left = 0;
  uint32_t horizontal_left = 0;
};

// An order of up to nine lines held in one word, line i's place in bits 4i..4i + 3.
constexpr uint64_t IdentityOrder(int n) {
  uint64_t word = 0;
  for (int i = 1; i <= n; ++i) word |= static_cast<uint64_t>(i) << (4 * i);
  return word;
}

inline uint64_t SwapPlaces(uint64_t word, int a, int b) {
  const uint64_t t = ((word >> (4 * a)) ^ (word >> (4 * b))) & 15u;
  return word ^ (t << (4 * a)) ^ (t << (4 * b));
}

// Line order(k) of an order held in a word.
inline int At(uint64_t order, int k) {
  return static_cast<int>((order >> (4 * k)) & 15u);
}

// The four shuffles of a move generation (rows, columns, target rows, target columns),
// each order(i) = i and then n swaps of two draws each, in that order of draws. The draws
// are taken at once, and the four chains of swaps run side by side in registers.
struct ShufflePlan {
  int rows = 0;
  int cols = 0;
  int draws = 0;
  uint64_t n[72] = {};  // the n of each draw's RandomInt(n)
};

inline ShufflePlan MakeShufflePlan(int rows, int cols) {
  ShufflePlan plan;
  plan.rows = rows;
  plan.cols = cols;
  for (const int n : {rows, cols, rows, cols}) {
    for (int d = 0; d < 2 * n; ++d) plan.n[plan.draws++] = static_cast<uint64_t>(n);
  }
  return plan;
}

// The four shuffles drawn at once and their swaps run side by side in registers.
inline void DrawOrders(RandomSource& random, const ShufflePlan& plan, int rows, int cols,
                       MoveStream& s) {
  int draws[72];
  random.RandomInts(plan.n, plan.draws, draws);
  const int* row_draws = draws;
  const int* col_draws = draws + 2 * rows;
  const int* target_row_draws = draws + 2 * (rows + cols);
  const int* target_col_draws = draws + 2 * (2 * rows + cols);
  uint64_t row_word = IdentityOrder(rows), col_word = IdentityOrder(cols);
  uint64_t target_row_word = row_word, target_col_word = col_word;
  const int most = std::max(rows, cols);
  for (int i = 0; i < most; ++i) {
    if (i < rows) {
      row_word = SwapPlaces(row_word, row_draws[2 * i], row_draws[2 * i + 1]);
      target_row_word =
          SwapPlaces(target_row_word, target_row_draws[2 * i], target_row_draws[2 * i + 1]);
    }
    if (i < cols) {
      col_word = SwapPlaces(col_word, col_draws[2 * i], col_draws[2 * i + 1]);
      target_col_word =
          SwapPlaces(target_col_word, target_col_draws[2 * i], target_col_draws[2 * i + 1]);
    }
  }
  s.row_order = row_word;
  s.col_order = col_word;
  s.target_row_order = target_row_word;
  s.target_col_order = target_col_word;
}

// kRows and kCols fix the board's size for the usual 9 x 9 board, so that every loop runs
// a known number of times; 0 takes the size from the plan.
template <int kRows, int kCols>
void ShuffleOrders(RandomSource& random, const ShufflePlan& plan, bool maps, MoveStream& s) {
  const int rows = kRows > 0 ? kRows : plan.rows;
  const int cols = kCols > 0 ? kCols : plan.cols;
  uint64_t words[4];
  // On a square board the four shuffles are alike, and the source runs them side by side
  // where it can.
  if (rows == cols && DrawFourShuffles(random, rows, words)) {
    s.row_order = words[0];
    s.col_order = words[1];
    s.target_row_order = words[2];
    s.target_col_order = words[3];
  } else {
    DrawOrders(random, plan, rows, cols, s);
  }
  if (!maps) return;
  s.row_position.Build(s.row_order, rows);
  s.col_position.Build(s.col_order, cols);
  s.target_row_position.Build(s.target_row_order, rows);
  s.target_col_position.Build(s.target_col_order, cols);
}

// Who walks a stream: NextMove alone, or also the walk of a node of leaves (the order maps).
enum class StreamWalk { kMoves, kLeaves };

inline void StartStream(MoveStream& s, int side, const Rules& rules, const ShufflePlan& plan,
                        RandomSource& random, StreamWalk walk = StreamWalk::kMoves) {
  s.side = side;
  const bool maps = walk == StreamWalk::kLeaves;
  if (plan.rows == 9 && plan.cols == 9) {
    ShuffleOrders<9, 9>(random, plan, maps, s);
  } else {
    ShuffleOrders<0, 0>(random, plan, maps, s);
  }
  s.pieces_left = 0;
  s.vertical_left = 0;
  s.horizontal_left = 0;
  // A side without pieces (no side at all) has nothing to walk.
  s.row_index = side == WHITE || side == BLACK ? 0 : rules.rows;
}

// The rows the piece on (r, c) may move to along its column, and the columns along its
// row: BLACK passes the throne but does not stop on it. Without a branch: which pieces
// stand on the throne's lines follows no pattern.
inline uint32_t TargetRows(const MoveStream& s, const Board& b, const Rules& rules, int r, int c) {
  const uint32_t v = Reach(Walled(b.occupied_col[c], rules.rows), r);
  if (s.side != BLACK || !rules.throne_on_board) return v;
  return v & ~(static_cast<uint32_t>(c == rules.throne_col) << rules.throne_row);
}

inline uint32_t TargetCols(const MoveStream& s, const Board& b, const Rules& rules, int r, int c) {
  const uint32_t h = Reach(Walled(b.occupied_row[r], rules.cols), c);
  if (s.side != BLACK || !rules.throne_on_board) return h;
  return h & ~(static_cast<uint32_t>(r == rules.throne_row) << rules.throne_col);
}

// The target rows and columns of the piece on (r, c).
inline void TargetLines(const MoveStream& s, const Board& b, const Rules& rules, int r, int c,
                        uint32_t& rows, uint32_t& cols) {
  rows = TargetRows(s, b, rules, r, c);
  cols = TargetCols(s, b, rules, r, c);
}

// The targets of the piece on (r, c), as positions in the target orders, from the maps of
// a node of leaves.
inline void PieceTargets(const MoveStream& s, const Board& b, const Rules& rules, int r, int c,
                         uint32_t& vertical, uint32_t& horizontal, uint32_t& rows, uint32_t& cols) {
  TargetLines(s, b, rules, r, c, rows, cols);
  vertical = s.target_row_position.Positions(rows);
  horizontal = s.target_col_position.Positions(cols);
}

// A piece's horizontal targets, looked up only once its vertical ones are all tried: most
// nodes cut off before they get there. Places use bits 0..8, so the mark is no place.
inline constexpr uint32_t kHorizontalPending = 1u << 31;

inline bool NextPiece(MoveStream& s, const Board& b, const Rules& rules) {
  while (s.pieces_left == 0) {
    if (++s.row_index > rules.rows) return false;
    s.pieces_left = PositionsInOrder(s.col_order, b.side_row[s.side][At(s.row_order, s.row_index)]);
  }
  const int r = At(s.row_order, s.row_index);
  const int c = At(s.col_order, std::countr_zero(s.pieces_left) + 1);
  s.pieces_left &= s.pieces_left - 1;
  s.from_row = r;
  s.from_col = c;
  s.vertical_left = PositionsInOrder(s.target_row_order, TargetRows(s, b, rules, r, c));
  s.horizontal_left = kHorizontalPending;
  return true;
}

// The horizontal targets of the piece on the stream's square, as the board stands (every
// move before them taken back).
inline uint32_t HorizontalTargets(const MoveStream& s, const Board& b, const Rules& rules) {
  return PositionsInOrder(s.target_col_order, TargetCols(s, b, rules, s.from_row, s.from_col));
}

inline bool NextMove(MoveStream& s, const Board& b, const Rules& rules, MoveRecord& move) {
  for (;;) {
    if (s.vertical_left != 0) {
      const int k = std::countr_zero(s.vertical_left) + 1;
      s.vertical_left &= s.vertical_left - 1;
      move = MoveRecord{1, static_cast<int16_t>(s.from_row), static_cast<int16_t>(s.from_col),
                        static_cast<int16_t>(At(s.target_row_order, k)),
                        static_cast<int16_t>(s.from_col)};
      return true;
    }
    if (s.horizontal_left == kHorizontalPending) s.horizontal_left = HorizontalTargets(s, b, rules);
    if (s.horizontal_left != 0) {
      const int k = std::countr_zero(s.horizontal_left) + 1;
      s.horizontal_left &= s.horizontal_left - 1;
      move = MoveRecord{1, static_cast<int16_t>(s.from_row), static_cast<int16_t>(s.from_col),
                        static_cast<int16_t>(s.from_row),
                        static_cast<int16_t>(At(s.target_col_order, k))};
      return true;
    }
    if (!NextPiece(s, b, rules)) return false;
  }
}

}  // namespace velmoran::search_parts
