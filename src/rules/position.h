#pragma once
// The board's squares and throne, the initial position and the working levels of BoardStack.
#include "core/board.h"
#include "core/game_state.h"

namespace velmoran {

// 1..Rows x 1..Cols.
inline bool IsOnBoard(int row, int col) {
  return row >= 1 && row <= Game.Rows && col >= 1 && col <= Game.Cols;
}
bool IsThrone(int row, int col);

// The initial position on the 9 x 9 board, its pieces counted (the king cells of its
// header stay 0 until a level recounts them).
Position InitialPosition();
// Writes the initial position into GameBoard (counted for Rows x Cols) and sets
// ThroneRow, ThroneCol.
void NewGamePosition();
// Recounts WhiteCount and BlackCount of GameBoard.
void CountPieces();
// GameBoard into level 0 (header row whole), recount, LevelSide for every level.
void LoadGamePosition();
// Level L becomes a copy of level L - 1 (header row whole), then recounted.
void CopyLevelDown(int level);
void RecountLevel(int level);

}  // namespace velmoran
