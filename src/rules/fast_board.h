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

#include "core/board.h"

namespace velmoran {

struct FastLevel {
  std::array<uint16_t, 10> occupied_row{};  // code != EMPTY: pieces and BLOCKED
  std::array<uint16_t, 10> occupied_col{};
  std::array<uint16_t, 10> white_row{};  // IsPieceOf(WHITE)
  std::array<uint16_t, 10> black_row{};  // IsPieceOf(BLACK)
  std::array<uint16_t, 10> white_col{};
  std::array<uint16_t, 10> black_col{};
  std::array<uint16_t, 10> king_col{};
  std::array<uint16_t, 10> king_row{};  // |code| = 100
};

extern std::array<FastLevel, LEVELS> FastLevels;

// What a level is to the level below it: an exact copy, or a copy with one move made on
// it. When RestoreLevel takes back exactly that move, the masks come back whole from the
// level below instead of square by square.
struct LevelLineage {
  uint32_t version = 0;        // changes whenever the level's cells may have changed
  uint32_t below_version = 0;  // the level below's version when this level was copied
  bool copy = false;
  bool one_move = false;
  int8_t from_row = 0, from_col = 0, to_row = 0, to_col = 0;
};
extern std::array<LevelLineage, LEVELS> Lineage;

// The level's cells changed in some way its lineage does not describe.
void MarkChanged(int level);
// The level is a copy of the one below, as the one below stands now.
void MarkCopyOfBelow(int level);
bool IsCopyOfBelow(int level);

// Recomputes the masks of one level, or of all twelve, from the cells.
void RebuildFastLevel(int level);
void RebuildFastLevels();
// Every level's masks and lineage as a freshly started program has them.
void ResetFastBoard();
// Writes a square of a level and its bits.
void PutCell(int level, int row, int col, int16_t code);

// The bits of one square for a code, leaving the lineage alone (for the rules' own moves).
inline void SetCellBits(FastLevel& f, int row, int col, int code) {
  const auto cb = static_cast<uint16_t>(1u << col);
  const auto rb = static_cast<uint16_t>(1u << row);
  const bool white = IsPieceOf(WHITE, code);
  const bool black = IsPieceOf(BLACK, code);
  auto put = [](uint16_t& mask, uint16_t bit, bool on) {
    mask = static_cast<uint16_t>(on ? (mask | bit) : (mask & ~bit));
  };
  put(f.occupied_row[row], cb, code != EMPTY);
  put(f.occupied_col[col], rb, code != EMPTY);
  put(f.white_row[row], cb, white);
  put(f.black_row[row], cb, black);
  put(f.white_col[col], rb, white);
  put(f.black_col[col], rb, black);
  const bool king = code == WHITE_KING || code == BLACK_KING;
  put(f.king_row[row], cb, king);
  put(f.king_col[col], rb, king);
}
inline void SetCellBits(int level, int row, int col, int code) {
  SetCellBits(FastLevels[level], row, col, code);
}

}  // namespace velmoran
