#pragma once
// Both sides' move counts and values for the game position, as each turn shows them.
#include "core/game_state.h"
#include "rules/game_outcome.h"

namespace velmoran {

// The value of the position of ply `ply` for `side` (its header's counts and king square);
// reads Mobility(side).
int EvaluateSide(int ply, int side);
// The same without the screen: Mobility and SideScore only (ply 1 holds GameBoard).
void ComputeSideFigures();
// The figures ComputeSideFigures left in the record, for the game's end.
SideFigures RecordedFigures(const GameState& g);
// The figure shown for a side's score: BLACK's is raised by 2896.
int SideScoreFigure(int side);
// LoadGamePosition then CopyLevelDown(1).
void PreparePlyOne();

}  // namespace velmoran
