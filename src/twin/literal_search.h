#pragma once
// The computer's search written step by step as the rules of the game describe it: an
// explicit loop over the ply, two full move generations at every leaf, the legality test
// of every tried move, and a key poll at every seventh move. It runs on the same
// game-state record, search variables and random source as the search, over the literal
// rules, so that seed for seed both must choose the same move with the same value and
// count the same evaluations.

namespace velmoran {
class SearchObserver;
}

namespace velmoran::twin {

void SearchBestMove(SearchObserver& observer);
void SearchMakeMove(int p, int m);
void SearchUndoMove(int p, int m);
void RecordBest(int p, int m);

}  // namespace velmoran::twin
