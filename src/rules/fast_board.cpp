#include "rules/fast_board.h"

#include "core/game_state.h"

namespace velmoran {

std::array<FastLevel, LEVELS> FastLevels;
std::array<LevelLineage, LEVELS> Lineage;

void MarkChanged(int level) {
  LevelLineage& l = Lineage[level];
  ++l.version;
  l.copy = false;
  l.one_move = false;
}

void MarkCopyOfBelow(int level) {
  MarkChanged(level);
  Lineage[level].copy = true;
  Lineage[level].below_version = Lineage[level - 1].version;
}

bool IsCopyOfBelow(int level) {
  return level >= 1 && Lineage[level].copy &&
         Lineage[level].below_version == Lineage[level - 1].version;
}

void RebuildFastLevel(int level) {
  MarkChanged(level);
  FastLevel& f = FastLevels[level];
  f = FastLevel{};
  const Position& p = Game.BoardStack[level];
  for (int r = 1; r <= Game.Rows; ++r)
    for (int c = 1; c <= Game.Cols; ++c) SetCellBits(f, r, c, p[r][c]);
}

void RebuildFastLevels() {
  for (int level = 0; level < LEVELS; ++level) RebuildFastLevel(level);
}

void PutCell(int level, int row, int col, int16_t code) {
  MarkChanged(level);
  Game.BoardStack[level][row][col] = code;
  SetCellBits(FastLevels[level], row, col, code);
}

void ResetFastBoard() {
  FastLevels = {};
  Lineage = {};
}

}  // namespace velmoran
