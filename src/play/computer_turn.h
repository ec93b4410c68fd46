#pragma once
namespace velmoran {

// Plays one move for SideToMove, or returns with StopSearch and StopReason set: the
// search under the monitor, the rest of MinThinkTime, then the move executed.
void ComputerTurn();

}  // namespace velmoran
