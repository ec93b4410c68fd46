#include "rules/history.h"

#include "core/game_state.h"

namespace velmoran {

void ClearHistory() {
  Game.HistorySlot() = 0;
  for (int slot = 1; slot <= 10; ++slot)
    for (int r = 0; r <= Game.Rows; ++r)
      for (int c = 0; c <= Game.Cols; ++c) Game.History[slot][r][c] = 0;
}

void RecordPosition() {
  int16_t& slot = Game.HistorySlot();
  slot = static_cast<int16_t>(slot + 1 > 10 || slot < 0 ? 1 : slot + 1);
  for (int r = 0; r <= Game.Rows; ++r)
    for (int c = 0; c <= Game.Cols; ++c) Game.History[slot][r][c] = Game.GameBoard[r][c];
}

namespace {

bool SameRecordedPosition(int a, int b) {
  for (int r = 0; r <= Game.Rows; ++r)
    for (int c = 0; c <= Game.Cols; ++c)
      if (Game.History[a][r][c] != Game.History[b][r][c]) return false;
  return true;
}

}  // namespace

bool CountRepeats(int back, int times) {
  const int cur = Game.HistorySlot();
  if (back <= 1 || back > 10 || cur <= 0 || cur > 10) return false;
  int j = cur;
  int found = 0;
  for (int k = 1; k <= back - 1; ++k) {
    if (--j < 1) j = 10;
    if (SameRecordedPosition(j, cur) && ++found >= times) return true;
  }
  return false;
}

}  // namespace velmoran
