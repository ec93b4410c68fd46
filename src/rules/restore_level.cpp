// Taking a search move back: only the cells a move can change are copied from below.
#include <algorithm>

#include "core/game_state.h"
#include "rules/bit_count.h"
#include "rules/fast_board.h"
#include "rules/make_move.h"
#include "rules/position.h"

namespace velmoran {
namespace {

// Takes the chosen bits from `from` and keeps the others: to 1100, from 0010 and bits 0110 give
// 1010.
void Blend(uint16_t& to, uint16_t from, uint16_t bits) {
  to = static_cast<uint16_t>((to & ~bits) | (from & bits));
}

void BlendRowMasks(FastLevel& to, const FastLevel& from, int row, uint16_t bits) {
  Blend(to.occupied_row[row], from.occupied_row[row], bits);
  Blend(to.white_row[row], from.white_row[row], bits);
  Blend(to.black_row[row], from.black_row[row], bits);
  Blend(to.king_row[row], from.king_row[row], bits);
}

// Each piece stands in both a row mask and a column mask, so both kinds must be blended over the
// same squares or they would disagree. Here the bits stand for rows.
void BlendColumnMasks(FastLevel& to, const FastLevel& from, int col, uint16_t bits) {
  Blend(to.occupied_col[col], from.occupied_col[col], bits);
  Blend(to.white_col[col], from.white_col[col], bits);
  Blend(to.black_col[col], from.black_col[col], bits);
  Blend(to.king_col[col], from.king_col[col], bits);
}

}  // namespace

void RestoreLevel(int level, int fr, int fc, int tr, int tc) {
  Position& to = Game.BoardStack[level];
  const Position& from = Game.BoardStack[level - 1];
  FastLevel& fto = FastLevels[level];
  const FastLevel& ffrom = FastLevels[level - 1];
  // The whole-level shortcut holds only if one move was made since the copy, the level below still
  // has the version it was copied from, and the squares given are that move's. Otherwise only the
  // bits of the affected squares are taken back.
  const LevelLineage& l = Lineage[level];
  // Taking back the one move made on a copy leaves a copy again: masks come back whole.
  const bool whole = l.one_move && l.below_version == Lineage[level - 1].version &&
                     l.from_row == fr && l.from_col == fc && l.to_row == tr && l.to_col == tc;
  for (int c = 1; c <= 4; ++c) to[0][c] = from[0][c];
  // This tests the cell array's bounds, not the board's: an index of 0 still has a cell to copy,
  // but masks are touched only for squares on the board.
  if (fr >= 0 && fr <= 9 && fc >= 0 && fc <= 9) {
    to[fr][fc] = from[fr][fc];
    if (!whole && IsOnBoard(fr, fc)) {
      BlendRowMasks(fto, ffrom, fr, static_cast<uint16_t>(1u << fc));
      BlendColumnMasks(fto, ffrom, fc, static_cast<uint16_t>(1u << fr));
    }
  }
  // The 3 x 3 block around the destination, clipped to the board.
  const int r0 = std::max(1, tr - 1), r1 = std::min<int>(Game.Rows, tr + 1);
  const int c0 = std::max(1, tc - 1), c1 = std::min<int>(Game.Cols, tc + 1);
  // For a destination of (1, 9) on a 9 x 9 board the block is rows 1 to 2 and columns 8 to 9.
  // Column bits select within row masks, row bits within column masks.
  const auto col_bits = static_cast<uint16_t>(Span(c0, c1));
  const auto row_bits = static_cast<uint16_t>(Span(r0, r1));
  for (int r = r0; r <= r1; ++r)
    for (int c = c0; c <= c1; ++c) to[r][c] = from[r][c];
  if (whole) {
    fto = ffrom;
    MarkCopyOfBelow(level);
  } else {
    // The origin may lie outside this block, which is why its bits were blended separately above.
    for (int r = r0; r <= r1; ++r) BlendRowMasks(fto, ffrom, r, col_bits);
    for (int c = c0; c <= c1; ++c) BlendColumnMasks(fto, ffrom, c, row_bits);
    MarkChanged(level);
  }
}

}  // namespace velmoran
