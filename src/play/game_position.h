#pragma once
// The game record's positions: GameBoard, its throne, and the working positions of
// BoardStack (one a ply) loaded from it, each recounted as the rules count a position.
#include "core/board.h"
#include "core/game_state.h"
#include "rules/position.h"

namespace velmoran {

// 1..Rows x 1..Cols.
inline bool IsOnBoard(int row, int col) {
  return IsOnBoard(row, col, Game.Rows, Game.Cols);
}
bool IsThrone(int row, int col);

// Writes the initial position into GameBoard (counted for Rows x Cols) and sets
// ThroneRow, ThroneCol.
void NewGamePosition();
// Recounts WhiteCount and BlackCount of GameBoard.
void CountPieces();
// GameBoard into ply 0 (header row whole), recount, LevelSide for every ply.
void LoadGamePosition();
// Ply `ply` becomes a copy of ply - 1 (header row whole), then recounted.
void CopyLevelDown(int ply);
void RecountLevel(int ply);

}  // namespace velmoran
