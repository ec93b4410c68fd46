#include "play/game_position.h"

namespace velmoran {

bool IsThrone(int row, int col) {
  return row == Game.ThroneRow && col == Game.ThroneCol;
}

void NewGamePosition() {
  Game.GameBoard = InitialPosition();
  Game.ThroneRow = static_cast<int16_t>(Game.Rows / 2 + 1);
  Game.ThroneCol = static_cast<int16_t>(Game.Cols / 2 + 1);
  CountPieces();
}

void CountPieces() {
  CountPieces(Game.GameBoard, Game.Rows, Game.Cols);
}

void LoadGamePosition() {
  CopySquares(Game.GameBoard, Game.BoardStack[0], Game.Rows, Game.Cols);
  RecountLevel(0);
  Game.LevelSide[0] = Game.SideToMove;
  Game.LevelSide[1] = Game.SideToMove;
  for (int l = 2; l < LEVELS; ++l)
    Game.LevelSide[l] = static_cast<int16_t>(Opponent(Game.LevelSide[l - 1]));
}

void CopyLevelDown(int level) {
  CopySquares(Game.BoardStack[level - 1], Game.BoardStack[level], Game.Rows, Game.Cols);
  RecountLevel(level);
}

void RecountLevel(int level) {
  RecountHeader(Game.BoardStack[level], Game.Rows, Game.Cols);
}

}  // namespace velmoran
