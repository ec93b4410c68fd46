#pragma once
namespace velmoran {

class SearchObserver;

// Plays one move for SideToMove, or returns with StopSearch and StopReason set: the
// search under the monitor, the rest of MinThinkTime, then the move executed. `listener`
// hears what the search hands the monitor (a test's probe).
void ComputerTurn(SearchObserver* listener = nullptr);

}  // namespace velmoran
