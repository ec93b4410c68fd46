/*
 * Keeps the latest ten positions in a ring and looks for repeats of the newest. Clearing must come
 * first, as it sets the slot number that recording advances and counting starts from.
 */
#include "rules/history.h"

namespace velmoran {

void ClearHistory(PositionHistory& history, int rows, int cols) {
  HistorySlot(history) = 0;
  for (int slot = 1; slot <= 10; ++slot)
    for (int r = 0; r <= rows; ++r)
      for (int c = 0; c <= cols; ++c) history[slot][r][c] = 0;
}

void RecordPosition(PositionHistory& history, const Position& board, int rows, int cols) {
  int16_t& slot = HistorySlot(history);
  // Slot 10 is followed by 1, overwriting the oldest position; a cleared history goes from 0 to 1.
  slot = static_cast<int16_t>(slot + 1 > 10 || slot < 0 ? 1 : slot + 1);
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c) history[slot][r][c] = board[r][c];
}

namespace {

bool SamePosition(const Position& a, const Position& b, int rows, int cols) {
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c)
      if (a[r][c] != b[r][c]) return false;
  return true;
}

}  // namespace

bool CountRepeats(const PositionHistory& history, int rows, int cols, int back, int times) {
  const int cur = HistorySlot(history);
  // With `back` at most 10, the walk stops before it returns to the newest slot and matches it
  // with itself.
  if (back <= 1 || back > 10 || cur <= 0 || cur > 10) return false;
  int j = cur;
  int found = 0;
  for (int k = 1; k <= back - 1; ++k) {
    // From slot 3 the walk goes 2, 1, 10, 9 and so on, newest to oldest.
    if (--j < 1) j = 10;
    if (SamePosition(history[j], history[cur], rows, cols) && ++found >= times) return true;
  }
  return false;
}

}  // namespace velmoran
