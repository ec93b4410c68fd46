#pragma once
namespace velmoran {

// Mobility and SideScore of both sides for GameBoard, and the two figures beside the board.
void ComputeSideScores();

}  // namespace velmoran
