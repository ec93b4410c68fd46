#include "rules/position.h"

#include <algorithm>
#include <bit>

#include "core/game_state.h"
#include "rules/bit_count.h"
#include "rules/fast_board.h"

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

// The header from the masks: counts, and the king found last in row-major scan order;
// a level without a king keeps the king cells it had.
void RecountFromMasks(int level) {
  const FastLevel& f = FastLevels[level];
  auto& header = Game.BoardStack[level][0];
  int white = 0;
  int black = 0;
  int king_row = 0;
  for (int r = 1; r <= Game.Rows; ++r) {
    white += LineBits(f.white_row[r]);
    black += LineBits(f.black_row[r]);
    if (f.king_row[r] != 0) king_row = r;
  }
  header[0] = 0;
  header[WHITE_COUNT] = static_cast<int16_t>(white);
  header[BLACK_COUNT] = static_cast<int16_t>(black);
  if (king_row != 0) {
    header[KING_ROW] = static_cast<int16_t>(king_row);
    header[KING_COL] = static_cast<int16_t>(std::bit_width(f.king_row[king_row]) - 1);
  }
}

}  // namespace

bool IsThrone(int row, int col) {
  return row == Game.ThroneRow && col == Game.ThroneCol;
}

void NewGamePosition() {
  Position& b = Game.GameBoard;
  b = Position{};
  Game.ThroneRow = static_cast<int16_t>(Game.Rows / 2 + 1);
  Game.ThroneCol = static_cast<int16_t>(Game.Cols / 2 + 1);
  // The 9 x 9 layout, whatever the board size.
  constexpr int kWhite[8][2] = {{3, 5}, {4, 5}, {6, 5}, {7, 5}, {5, 3}, {5, 4}, {5, 6}, {5, 7}};
  constexpr int kBlack[16][2] = {{1, 4}, {1, 5}, {1, 6}, {2, 5}, {9, 4}, {9, 5}, {9, 6}, {8, 5},
                                 {4, 1}, {5, 1}, {6, 1}, {5, 2}, {4, 9}, {5, 9}, {6, 9}, {5, 8}};
  for (const auto& sq : kWhite) b[sq[0]][sq[1]] = WHITE_MAN;
  b[5][5] = WHITE_KING;
  for (const auto& sq : kBlack) b[sq[0]][sq[1]] = BLACK_MAN;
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
  if (level == 1) {
    // Level 0 is the one callers may have set up by hand: read its cells afresh.
    RebuildFastLevel(1);
  } else {
    FastLevels[level] = FastLevels[level - 1];
  }
  RecountFromMasks(level);
  MarkCopyOfBelow(level);
}

void RecountLevel(int level) {
  RebuildFastLevel(level);
  RecountFromMasks(level);
}

}  // namespace velmoran
