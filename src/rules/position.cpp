#include "rules/position.h"

#include <algorithm>

#include "core/game_state.h"

namespace velmoran {
namespace {

// Copies rows 1..Rows, columns 0..Cols, and the whole header row, so that a board with
// fewer than five columns keeps its king cells.
void CopyCells(const Position& from, Position& to) {
  if (Game.Rows == 9 && Game.Cols == 9) {
    to = from;
    return;
  }
  to[0] = from[0];
  for (int r = 1; r <= Game.Rows; ++r) std::copy_n(from[r].begin(), Game.Cols + 1, to[r].begin());
}

// The header from the squares: the pieces of each side (as the fast board counts them), and the
// king found last in row-major scan order; a level without a king keeps the king cells it had.
void RecountCells(Position& p) {
  int white = 0;
  int black = 0;
  for (int r = 1; r <= Game.Rows; ++r)
    for (int c = 1; c <= Game.Cols; ++c) {
      const int code = p[r][c];
      white += IsPieceOf(WHITE, code);
      black += IsPieceOf(BLACK, code);
      if (IsKing(code)) {
        p[0][KING_ROW] = static_cast<int16_t>(r);
        p[0][KING_COL] = static_cast<int16_t>(c);
      }
    }
  p[0][0] = 0;
  p[0][WHITE_COUNT] = static_cast<int16_t>(white);
  p[0][BLACK_COUNT] = static_cast<int16_t>(black);
}

}  // namespace

bool IsThrone(int row, int col) {
  return row == Game.ThroneRow && col == Game.ThroneCol;
}

Position InitialPosition() {
  Position b{};
  // The 9 x 9 layout, whatever the board size.
  constexpr int kWhite[8][2] = {{3, 5}, {4, 5}, {6, 5}, {7, 5}, {5, 3}, {5, 4}, {5, 6}, {5, 7}};
  constexpr int kBlack[16][2] = {{1, 4}, {1, 5}, {1, 6}, {2, 5}, {9, 4}, {9, 5}, {9, 6}, {8, 5},
                                 {4, 1}, {5, 1}, {6, 1}, {5, 2}, {4, 9}, {5, 9}, {6, 9}, {5, 8}};
  for (const auto& sq : kWhite) b[sq[0]][sq[1]] = WHITE_MAN;
  b[5][5] = WHITE_KING;
  for (const auto& sq : kBlack) b[sq[0]][sq[1]] = BLACK_MAN;
  b[0][WHITE_COUNT] = 9;
  b[0][BLACK_COUNT] = 16;
  return b;
}

void NewGamePosition() {
  Game.GameBoard = InitialPosition();
  Game.ThroneRow = static_cast<int16_t>(Game.Rows / 2 + 1);
  Game.ThroneCol = static_cast<int16_t>(Game.Cols / 2 + 1);
  CountPieces();
}

void CountPieces() {
  Position& b = Game.GameBoard;
  int white = 0;
  int black = 0;
  for (int r = 1; r <= Game.Rows; ++r)
    for (int c = 1; c <= Game.Cols; ++c) {
      const int code = b[r][c];
      if (IsNoPiece(code)) continue;
      white += code < 0;
      black += code > 0;
    }
  b[0][WHITE_COUNT] = static_cast<int16_t>(white);
  b[0][BLACK_COUNT] = static_cast<int16_t>(black);
}

void LoadGamePosition() {
  CopyCells(Game.GameBoard, Game.BoardStack[0]);
  RecountLevel(0);
  Game.LevelSide[0] = Game.SideToMove;
  Game.LevelSide[1] = Game.SideToMove;
  for (int l = 2; l < LEVELS; ++l)
    Game.LevelSide[l] = static_cast<int16_t>(Opponent(Game.LevelSide[l - 1]));
}

void CopyLevelDown(int level) {
  CopyCells(Game.BoardStack[level - 1], Game.BoardStack[level]);
  RecountLevel(level);
}

void RecountLevel(int level) {
  RecountCells(Game.BoardStack[level]);
}

}  // namespace velmoran
