#pragma once
namespace velmoran {

// The value of level L's position for `side`; reads Mobility(side).
int EvaluateSide(int level, int side);
// Score from the view of LevelSide(level), always within -32767..32767; only a decided
// game is +-32767.
int EvaluateLeaf(int level);
// Mobility and SideScore of both sides for GameBoard, and the two figures beside the board.
void ComputeSideScores();
// LoadGamePosition then CopyLevelDown(1).
void PrepareLevelOne();

}  // namespace velmoran
