#pragma once
namespace velmoran {

// The value of level L's position for `side`; reads Mobility(side).
int EvaluateSide(int level, int side);
// Score from the view of LevelSide(level), always within -32767..32767; only a decided
// game is +-32767.
int EvaluateLeaf(int level);
// The same without the screen: Mobility and SideScore only (level 1 holds GameBoard).
void ComputeSideFigures();
// The figure shown for a side's score: BLACK's is raised by 2896.
int SideScoreFigure(int side);
// LoadGamePosition then CopyLevelDown(1).
void PrepareLevelOne();

}  // namespace velmoran
