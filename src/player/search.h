#pragma once
// The computer player's search over the working positions of the game-state record.
namespace velmoran {

class SearchObserver;

// The iterative-deepening search; fills ChosenMove, ChosenMoveScore, BestLine, EvalCount.
// It reports to `observer` and may be stopped by it (StopSearch).
void SearchBestMove(SearchObserver& observer);
// Searches the node at ply p, whose position is level p - 1 (the parent's move made).
// Leaves PlyValue(p) from the view of LevelSide(p).
void SearchNode(int p);
// Plays record m of MoveList(p) on level p, and takes it back from level p - 1.
void SearchMakeMove(int p, int m);
void SearchUndoMove(int p, int m);
// Record m of MoveList(p) became the best at ply p (m = 0: a search starts).
void RecordBest(int p, int m);

}  // namespace velmoran
