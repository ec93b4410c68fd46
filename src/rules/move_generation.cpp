#include "rules/move_generation.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "core/random_source.h"
#include "rules/fast_board.h"

namespace velmoran {
namespace {

using fast_board::Board;
using fast_board::Reach;
using fast_board::Rules;
using fast_board::Walled;

int16_t S(int v) {
  return static_cast<int16_t>(v);
}

}  // namespace

void ShuffleOrder(int16_t* order, int n, RandomSource& random) {
  for (int i = 1; i <= n; ++i) order[i] = S(i);
  for (int k = 0; k < n; ++k) {
    const int a = random.RandomInt(n);
    const int b = random.RandomInt(n);
    std::swap(order[a], order[b]);
  }
}

namespace {

// For one shuffled target order: the mask of order positions (bit k - 1 for position k)
// of any set of lines 1..9, looked up in two halves, so that a piece's reachable lines
// come out in the shuffled order by walking bits.
struct OrderMap {
  uint16_t low[32];   // lines 1..5
  uint16_t high[16];  // lines 6..9

  void Build(const int16_t* order, int n) {
    uint16_t position_bit[10] = {};
    for (int k = 1; k <= n; ++k) position_bit[order[k]] = static_cast<uint16_t>(1u << (k - 1));
    // Doubling: the entries with bit b set are those without it plus that line's bit.
    low[0] = high[0] = 0;
    for (int b = 0, size = 1; b < 5; ++b, size *= 2)
      for (int m = 0; m < size; ++m) low[size + m] = low[m] | position_bit[b + 1];
    for (int b = 0, size = 1; b < 4; ++b, size *= 2)
      for (int m = 0; m < size; ++m) high[size + m] = high[m] | position_bit[b + 6];
  }
  // `lines` has bit i for line i (bit 0 unused).
  uint32_t Positions(uint32_t lines) const {
    const uint32_t l = lines >> 1;
    return low[l & 31u] | high[(l >> 5) & 15u];
  }
};

// Appends with the cap: once 288 moves are listed, each further one replaces the last.
void AddMove(MoveListSlots& list, int& n, const MoveRecord& m) {
  n = std::min(n + 1, MAX_MOVES);
  list[n] = m;
}

}  // namespace

int GenerateMoves(const Board& f, const Rules& rules, int side, RandomSource& random,
                  MoveListSlots& list) {
  const int rows = rules.rows;
  const int cols = rules.cols;
  list[0].Valid = 0;
  int16_t row_order[10], col_order[10], target_row_order[10], target_col_order[10];
  ShuffleOrder(row_order, rows, random);
  ShuffleOrder(col_order, cols, random);
  ShuffleOrder(target_row_order, rows, random);
  ShuffleOrder(target_col_order, cols, random);
  if (side != WHITE && side != BLACK) return 0;  // a side with no pieces

  OrderMap columns, target_rows, target_cols;
  columns.Build(col_order, cols);
  target_rows.Build(target_row_order, rows);
  target_cols.Build(target_col_order, cols);
  const auto& own_rows = f.side_row[side];
  const bool black = side == BLACK;
  const int throne_row = rules.throne_row, throne_col = rules.throne_col;
  const bool throne_on_board = rules.throne_on_board;
  // A piece has at most 16 moves; while that many still fit, no cap can apply.
  constexpr int kMostPerPiece = 16;
  int n = 0;
  for (int i = 1; i <= rows; ++i) {
    const int r = row_order[i];
    const uint32_t own = own_rows[r];
    if (own == 0) continue;
    const uint32_t row_walled = Walled(f.occupied_row[r], cols);
    // The row's own pieces in the shuffled column order.
    for (uint32_t at = columns.Positions(own); at != 0; at &= at - 1) {
      const int c = col_order[std::countr_zero(at) + 1];
      uint32_t vertical = Reach(Walled(f.occupied_col[c], rows), r);
      uint32_t horizontal = Reach(row_walled, c);
      if (black && throne_on_board) {
        if (c == throne_col) vertical &= ~(1u << throne_row);
        if (r == throne_row) horizontal &= ~(1u << throne_col);
      }
      uint32_t v = target_rows.Positions(vertical);
      uint32_t h = target_cols.Positions(horizontal);
      const int16_t fr = S(r), fc = S(c);
      if (n + kMostPerPiece <= MAX_MOVES) {
        for (; v != 0; v &= v - 1)
          list[++n] = MoveRecord{1, fr, fc, target_row_order[std::countr_zero(v) + 1], fc};
        for (; h != 0; h &= h - 1)
          list[++n] = MoveRecord{1, fr, fc, fr, target_col_order[std::countr_zero(h) + 1]};
      } else {
        for (; v != 0; v &= v - 1)
          AddMove(list, n, MoveRecord{1, fr, fc, target_row_order[std::countr_zero(v) + 1], fc});
        for (; h != 0; h &= h - 1)
          AddMove(list, n, MoveRecord{1, fr, fc, fr, target_col_order[std::countr_zero(h) + 1]});
      }
    }
  }
  list[0].Valid = S(n);
  return n;
}

int CountLegalMoves(const Board& b, const Rules& rules, int side, RandomSource& random) {
  // The four shuffles GenerateMoves would make: two draws a swap, n swaps each.
  random.Skip(4 * (static_cast<uint64_t>(rules.rows) + static_cast<uint64_t>(rules.cols)));
  return std::min(fast_board::CountMoves(b, rules, side), MAX_MOVES);
}

}  // namespace velmoran
