#pragma once
// Saved games that several tests resume.
#include <string>

#include "core/game_state.h"
#include "play/game_position.h"
#include "shell/program_state.h"
#include "shell/saved_game.h"

namespace velmoran::testing {

// Eight rounds in, WHITE to move: the king on row 2 with the square above it free, so
// typing 2,2 then 1,2 wins. Returns the saved-game text; the record is left reset.
inline std::string KingBesideTheEdgeGame() {
  ResetProgramState();
  GameState& g = Game;
  g.GameBoard = Position{};
  g.GameBoard[2][2] = WHITE_KING;
  g.GameBoard[7][7] = WHITE_MAN;
  g.GameBoard[8][8] = BLACK_MAN;
  g.GameBoard[9][5] = BLACK_MAN;
  g.GameBoard[0][WHITE_COUNT] = 2;
  g.GameBoard[0][BLACK_COUNT] = 2;
  g.GameBoard[0][KING_ROW] = 2;
  g.GameBoard[0][KING_COL] = 2;
  g.SideToMove = 1;
  g.MoveNumber = 15;
  g.RoundNumber = 8;
  g.GameTime = 412;
  g.SideTime = {0, 200, 212};
  const std::string text = WriteSavedGameText();
  ResetProgramState();
  return text;
}

// Forty rounds in, WHITE to move: the king alone on the throne with a BLACK man on each
// side of it, so that WHITE has no legal move. Returns the saved-game text; the record is
// left reset.
inline std::string WalledInKingGame() {
  ResetProgramState();
  NewGamePosition();
  GameState& g = Game;
  g.GameBoard = Position{};
  g.GameBoard[5][5] = WHITE_KING;
  for (auto [r, c] : {std::pair{4, 5}, {6, 5}, {5, 4}, {5, 6}, {1, 1}, {9, 8}}) {
    g.GameBoard[r][c] = BLACK_MAN;
  }
  g.GameBoard[0][WHITE_COUNT] = 1;
  g.GameBoard[0][BLACK_COUNT] = 6;
  g.GameBoard[0][KING_ROW] = 5;
  g.GameBoard[0][KING_COL] = 5;
  g.SideToMove = 1;
  g.MoveNumber = 79;
  g.RoundNumber = 40;
  g.GameTime = 900;
  g.SideTime = {0, 450, 450};
  const std::string text = WriteSavedGameText();
  ResetProgramState();
  return text;
}

}  // namespace velmoran::testing
