#pragma once
// The last ten positions of the game, for the draw rules.
namespace velmoran {

// HistorySlot = 0 and every cell of slots 1..10 (rows 0..Rows, columns 0..Cols) = 0.
void ClearHistory();
// Appends GameBoard to History.
void RecordPosition();
// True when the newest slot equals at least `times` of the `back` - 1 slots before it.
bool CountRepeats(int back, int times);

}  // namespace velmoran
