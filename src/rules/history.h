#pragma once
// The last ten positions of the game, for the draw rules.
#include <array>

#include "core/board.h"

namespace velmoran {

// Slots 1..10; element (0, 0) of slot 0 is the newest slot's number (0 while none is kept).
using PositionHistory = std::array<Position, 11>;

// The newest slot's number.
inline int16_t& HistorySlot(PositionHistory& history) {
  return history[0][0][0];
}
inline int HistorySlot(const PositionHistory& history) {
  return history[0][0][0];
}

// Slot number 0 and every cell of slots 1..10 (rows 0..rows, columns 0..cols) = 0.
void ClearHistory(PositionHistory& history, int rows, int cols);
// Appends `board` (rows 0..rows, columns 0..cols, its header row with it) to the history.
void RecordPosition(PositionHistory& history, const Position& board, int rows, int cols);
// True when the newest slot equals at least `times` of the `back` - 1 slots before it,
// compared over rows 0..rows and columns 0..cols.
bool CountRepeats(const PositionHistory& history, int rows, int cols, int back, int times);

}  // namespace velmoran
