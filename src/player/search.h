#pragma once
namespace velmoran {

// Plays one move for SideToMove, or returns with StopSearch and StopReason set.
void ComputerTurn();
// The iterative-deepening search of level 0 (as LoadGamePosition left it) on a machine of
// its own, with the keys and the display of the game; fills ChosenMove, ChosenMoveScore,
// Mobility and the search state (BestLine, EvalCount, ...), and moves the random source
// on by the search's draws.
void SearchBestMove();

}  // namespace velmoran
