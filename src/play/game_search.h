#pragma once
// The computer player's search of the game position: the game record's side of the
// search machine (search/search_machine.h).
#include "search/search_observer.h"

namespace velmoran {

// The iterative-deepening search of BoardStack ply 0 as LoadGamePosition left it, on a
// machine of its own; fills ChosenMove, ChosenMoveScore, Mobility and the search state
// (BestLine, EvalCount, ...), moves the game's random source on by the search's draws,
// and sets StopSearch when a poll of `observer` stopped it.
void SearchBestMove(SearchObserver& observer);
// The finished search's result where the game, the tool and the tests read it.
void MirrorProgress(const SearchProgress& progress);

struct SearchSetup;
struct SearchOutcome;
// What SearchBestMove searches: the game position of ply 0 with the game's rules, level,
// move counts and random source.
SearchSetup GameSearchSetup();
// What SearchBestMove leaves in the game after a search that ended in `progress`.
void TakeSearchOutcome(const SearchOutcome& outcome, const SearchProgress& progress);

}  // namespace velmoran
