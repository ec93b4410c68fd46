#include "rules/move_generation.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "core/game_state.h"
#include "core/random_source.h"
#include "rules/fast_board.h"
#include "rules/line_moves.h"
#include "rules/position.h"

namespace velmoran {
namespace {

// A line's occupancy with walls: bit 0 and every bit past the last square set, so that
// every walk from a square stops within the word.
uint32_t Walled(uint32_t occupied, int length) {
  return occupied | 1u | (~0u << (length + 1));
}

// The squares reachable from `at` along a walled line, `at` itself excluded.
[[gnu::always_inline]] inline uint32_t Reach(uint32_t walled, int at) {
  const int low_stop = std::bit_width(walled & ((1u << at) - 1)) - 1;
  const int high_stop = std::countr_zero(walled & (~0u << (at + 1)));
  return ((1u << high_stop) - 1) & ~((2u << low_stop) - 1) & ~(1u << at);
}

// BLACK may pass over the empty throne but not stop on it: the number of BLACK pieces
// whose reach includes it.
int BlackPiecesReachingThrone(const FastLevel& f) {
  const int tr = Game.ThroneRow;
  const int tc = Game.ThroneCol;
  if (!IsOnBoard(tr, tc) || (f.occupied_row[tr] >> tc & 1u) != 0) return 0;
  int n = 0;
  const uint32_t row = Walled(f.occupied_row[tr], Game.Cols);
  const int left = std::bit_width(row & ((1u << tc) - 1)) - 1;
  const int right = std::countr_zero(row & (~0u << (tc + 1)));
  if (left >= 1) n += f.black_row[tr] >> left & 1u;
  if (right <= Game.Cols) n += f.black_row[tr] >> right & 1u;
  const uint32_t col = Walled(f.occupied_col[tc], Game.Rows);
  const int up = std::bit_width(col & ((1u << tr) - 1)) - 1;
  const int down = std::countr_zero(col & (~0u << (tr + 1)));
  if (up >= 1) n += f.black_row[up] >> tc & 1u;
  if (down <= Game.Rows) n += f.black_row[down] >> tc & 1u;
  return n;
}

int16_t S(int v) {
  return static_cast<int16_t>(v);
}

}  // namespace

bool IsLegalMove(int level, int side, int fr, int fc, int tr, int tc) {
  if (!IsOnBoard(fr, fc) || !IsOnBoard(tr, tc)) return false;
  const Position& p = Game.BoardStack[level];
  if (!IsPieceOf(side, p[fr][fc])) return false;
  if (p[tr][tc] != EMPTY) return false;
  if (side == BLACK && IsThrone(tr, tc)) return false;
  if ((fr == tr) == (fc == tc)) return false;  // a null move or a diagonal one
  const int sr = (tr > fr) - (tr < fr);
  const int sc = (tc > fc) - (tc < fc);
  for (int r = fr + sr, c = fc + sc; r != tr || c != tc; r += sr, c += sc)
    if (p[r][c] != EMPTY) return false;
  return true;
}

void ShuffleOrder(int16_t* order, int n) {
  for (int i = 1; i <= n; ++i) order[i] = S(i);
  for (int k = 0; k < n; ++k) {
    const int a = RandomInt(n);
    const int b = RandomInt(n);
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

void GenerateMoves(int level) {
  const int side = Game.LevelSide[level];
  const int rows = Game.Rows;
  const int cols = Game.Cols;
  Game.MoveCount(level) = 0;
  int16_t row_order[10], col_order[10], target_row_order[10], target_col_order[10];
  ShuffleOrder(row_order, rows);
  ShuffleOrder(col_order, cols);
  ShuffleOrder(target_row_order, rows);
  ShuffleOrder(target_col_order, cols);
  if (side != WHITE && side != BLACK) return;  // a side with no pieces

  OrderMap columns, target_rows, target_cols;
  columns.Build(col_order, cols);
  target_rows.Build(target_row_order, rows);
  target_cols.Build(target_col_order, cols);
  const FastLevel& f = FastLevels[level];
  const auto& own_rows = side == WHITE ? f.white_row : f.black_row;
  const bool black = side == BLACK;
  const int throne_row = Game.ThroneRow, throne_col = Game.ThroneCol;
  const bool throne_on_board = IsOnBoard(throne_row, throne_col);
  MoveListSlots& list = Game.MoveList[level];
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
  Game.MoveCount(level) = S(n);
}

int CountLegalMoves(int level, int side) {
  // The four shuffles GenerateMoves would make: two draws a swap, n swaps each.
  SkipRandomDraws(4 * (static_cast<uint64_t>(Game.Rows) + static_cast<uint64_t>(Game.Cols)));
  if (side != WHITE && side != BLACK) return 0;
  const FastLevel& f = FastLevels[level];
  const bool white = side == WHITE;
  const auto& own_rows = white ? f.white_row : f.black_row;
  const auto& own_cols = white ? f.white_col : f.black_col;
  const int rows = Game.Rows;
  const int cols = Game.Cols;
  // Squares past a short line's end stop a piece like any occupied square.
  const uint32_t past_row_end = 511u & ~((1u << cols) - 1);
  const uint32_t past_col_end = 511u & ~((1u << rows) - 1);
  int total = 0;
  for (int r = 1; r <= rows; ++r)
    total += LineMoves((f.occupied_row[r] >> 1) | past_row_end, own_rows[r] >> 1);
  for (int c = 1; c <= cols; ++c)
    total += LineMoves((f.occupied_col[c] >> 1) | past_col_end, own_cols[c] >> 1);
  if (!white) total -= BlackPiecesReachingThrone(f);
  return std::min(total, MAX_MOVES);
}

}  // namespace velmoran
