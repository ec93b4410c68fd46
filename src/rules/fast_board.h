#pragma once
// Occupancy masks kept beside each BoardStack level, so that move counting, move
// generation and the evaluation read a row or a column in one word instead of walking
// squares. Bit c of a row mask is column c, bit r of a column mask is row r; only the
// squares 1..Rows x 1..Cols are ever set.
//
// The masks of a level always describe that level's cells. LoadGamePosition,
// CopyLevelDown, RecountLevel, MakeMove and RestoreLevel keep them so; code that writes
// BoardStack cells by hand calls RecountLevel(level) or RebuildFastLevels() afterwards.
#include <array>
#include <cstdint>

#include "rules/board.h"

namespace velmoran {

struct FastLevel {
  std::array<uint16_t, 10> occupied_row{};  // code != EMPTY: pieces and BLOCKED
  std::array<uint16_t, 10> occupied_col{};
  std::array<uint16_t, 10> white_row{};  // IsPieceOf(WHITE)
  std::array<uint16_t, 10> black_row{};  // IsPieceOf(BLACK)
  std::array<uint16_t, 10> piece_col{};  // a piece of either side
  std::array<uint16_t, 10> king_row{};   // |code| = 100
};

extern std::array<FastLevel, LEVELS> FastLevels;

// Recomputes the masks of one level, or of all twelve, from the cells.
void RebuildFastLevel(int level);
void RebuildFastLevels();
// Writes a square of a level and its bits.
void PutCell(int level, int row, int col, int16_t code);

}  // namespace velmoran
