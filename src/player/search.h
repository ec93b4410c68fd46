#pragma once
namespace velmoran {

// Plays one move for SideToMove, or returns with StopSearch and StopReason set.
void ComputerTurn();
// The iterative-deepening search; fills ChosenMove, ChosenMoveScore, BestLine, EvalCount.
void SearchBestMove();

}  // namespace velmoran
