#include "rules/move_generation.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "rules/fast_board.h"
#include "rules/position.h"
#include "rules/random_source.h"
#include "shell/game_state.h"

namespace velmoran {
namespace {

// A line's occupancy with walls: bit 0 and every bit past the last square set, so that
// every walk from a square stops within the word.
uint32_t Walled(uint32_t occupied, int length) {
  return occupied | 1u | (~0u << (length + 1));
}

// The squares reachable from `at` along a walled line, `at` itself excluded.
uint32_t Reach(uint32_t walled, int at) {
  const int low_stop = std::bit_width(walled & ((1u << at) - 1)) - 1;
  const int high_stop = std::countr_zero(walled & (~0u << (at + 1)));
  return ((1u << high_stop) - 1) & ~((2u << low_stop) - 1) & ~(1u << at);
}

// How many squares are reachable from `at`: the gap between the two stops.
int ReachCount(uint32_t walled, int at) {
  const int low_stop = std::bit_width(walled & ((1u << at) - 1)) - 1;
  const int high_stop = std::countr_zero(walled & (~0u << (at + 1)));
  return high_stop - low_stop - 2;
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

// Enough room for every move a 9 x 9 board allows (each empty square is reached from at
// most four pieces) plus the one candidate written past the end.
constexpr int kScratchMoves = 4 * 81 + 2;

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

// Every candidate is written to the next free scratch slot and kept only when legal,
// which avoids a hard-to-predict branch per target square.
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
  const FastLevel& f = FastLevels[level];
  const auto& own_rows = side == WHITE ? f.white_row : f.black_row;
  const bool black = side == BLACK;
  MoveRecord scratch[kScratchMoves];
  int n = 0;
  for (int i = 1; i <= rows; ++i) {
    const int r = row_order[i];
    const uint32_t own = own_rows[r];
    if (own == 0) continue;
    const uint32_t row_walled = Walled(f.occupied_row[r], cols);
    for (int j = 1; j <= cols; ++j) {
      const int c = col_order[j];
      if ((own >> c & 1u) == 0) continue;
      uint32_t vertical = Reach(Walled(f.occupied_col[c], rows), r);
      uint32_t horizontal = Reach(row_walled, c);
      if (black && c == Game.ThroneCol && Game.ThroneRow >= 0 && Game.ThroneRow < 32)
        vertical &= ~(1u << Game.ThroneRow);
      if (black && r == Game.ThroneRow && Game.ThroneCol >= 0 && Game.ThroneCol < 32)
        horizontal &= ~(1u << Game.ThroneCol);
      for (int k = 1; k <= rows; ++k) {
        const int tr = target_row_order[k];
        scratch[n + 1] = MoveRecord{1, S(r), S(c), S(tr), S(c)};
        n += vertical >> tr & 1u;
      }
      for (int k = 1; k <= cols; ++k) {
        const int tc = target_col_order[k];
        scratch[n + 1] = MoveRecord{1, S(r), S(c), S(r), S(tc)};
        n += horizontal >> tc & 1u;
      }
    }
  }

  // A full list keeps its first 287 moves and the last one found.
  MoveListSlots& list = Game.MoveList[level];
  if (n <= MAX_MOVES) {
    std::copy(scratch + 1, scratch + n + 1, list.begin() + 1);
  } else {
    std::copy(scratch + 1, scratch + MAX_MOVES, list.begin() + 1);
    list[MAX_MOVES] = scratch[n];
  }
  Game.MoveCount(level) = S(std::min(n, MAX_MOVES));
}

int CountLegalMoves(int level, int side) {
  // The four shuffles GenerateMoves would make: two draws a swap, n swaps each.
  SkipRandomDraws(4 * (static_cast<uint64_t>(Game.Rows) + static_cast<uint64_t>(Game.Cols)));
  if (side != WHITE && side != BLACK) return 0;
  const FastLevel& f = FastLevels[level];
  const auto& own_rows = side == WHITE ? f.white_row : f.black_row;
  const int rows = Game.Rows;
  const int cols = Game.Cols;
  std::array<uint32_t, 10> col_walled;
  for (int c = 1; c <= cols; ++c) col_walled[c] = Walled(f.occupied_col[c], rows);
  int total = 0;
  for (int r = 1; r <= rows; ++r) {
    uint32_t own = own_rows[r];
    if (own == 0) continue;
    const uint32_t row_walled = Walled(f.occupied_row[r], cols);
    while (own != 0) {
      const int c = std::countr_zero(own);
      own &= own - 1;
      total += ReachCount(row_walled, c) + ReachCount(col_walled[c], r);
    }
  }
  if (side == BLACK) total -= BlackPiecesReachingThrone(f);
  return std::min(total, MAX_MOVES);
}

}  // namespace velmoran
