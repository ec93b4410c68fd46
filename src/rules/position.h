#pragma once
// Board geometry, the initial position and the working levels of BoardStack.
#include "rules/board.h"

namespace velmoran {

bool IsOnBoard(int row, int col);  // 1..Rows x 1..Cols
bool IsThrone(int row, int col);
// The displayed row of a board row (its own inverse): mirrored when WhiteHomeAtBottom.
int DisplayRow(int row);
// Screen line and column of the anchor of displayed row d, column c.
constexpr int ScreenLine(int d) {
  return 2 * (d - 1) + 3;
}
constexpr int ScreenColumn(int c) {
  return 5 * (c - 1) + 29;
}

// Writes the initial position into GameBoard and sets ThroneRow, ThroneCol.
void NewGamePosition();
// Recounts WhiteCount and BlackCount of GameBoard.
void CountPieces();
// GameBoard into level 0 (header row whole), recount, LevelSide for every level.
void LoadGamePosition();
// Level L becomes a copy of level L - 1 (header row whole), then recounted.
void CopyLevelDown(int level);
void RecountLevel(int level);

}  // namespace velmoran
