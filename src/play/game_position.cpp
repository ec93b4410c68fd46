/*
 * Sets up GameBoard and fills the working plies from it, recounting a header after each copy of
 * squares.
 */
#include "play/game_position.h"

namespace velmoran {

bool IsThrone(int row, int col) {
  return row == Game.ThroneRow && col == Game.ThroneCol;
}

void NewGamePosition() {
  Game.GameBoard = InitialPosition();
  // The middle square of an odd-sized board: 9 rows give 9 / 2 + 1 = 5.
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
  // Plies 0 and 1 share the side to move, because ply 1 receives that side's move; from ply 2 on
  // the sides alternate.
  Game.LevelSide[1] = Game.SideToMove;
  for (int ply = 2; ply < PLIES; ++ply)
    Game.LevelSide[ply] = static_cast<int16_t>(Opponent(Game.LevelSide[ply - 1]));
}

void CopyLevelDown(int ply) {
  CopySquares(Game.BoardStack[ply - 1], Game.BoardStack[ply], Game.Rows, Game.Cols);
  RecountLevel(ply);
}

void RecountLevel(int ply) {
  RecountHeader(Game.BoardStack[ply], Game.Rows, Game.Cols);
}

}  // namespace velmoran
