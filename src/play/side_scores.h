#pragma once
#include "core/game_state.h"
#include "rules/game_outcome.h"

namespace velmoran {

// Mobility and SideScore of both sides for GameBoard, and the two figures beside the board.
void ComputeSideScores();
// The figures ComputeSideScores left in the record, for the game's end.
SideFigures RecordedFigures(const GameState& g);

}  // namespace velmoran
