#include "twin/position_walk.h"

#include <cstdlib>

#include "core/game_state.h"
#include "core/random_source.h"
#include "rules/position.h"
#include "twin/literal_rules.h"

namespace velmoran::twin {
namespace {

using Rng = std::mt19937_64;

int Pick(Rng& rng, int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}

WalkPosition Capture() {
  WalkPosition p;
  p.board = Game.GameBoard;
  p.rows = Game.Rows;
  p.cols = Game.Cols;
  p.throne_row = Game.ThroneRow;
  p.throne_col = Game.ThroneCol;
  p.side_to_move = Game.SideToMove;
  p.king_assists = Game.KingAssists;
  return p;
}

// A random empty square of the board, or false after a few misses.
bool EmptySquare(Rng& rng, int& row, int& col) {
  for (int tries = 0; tries < 50; ++tries) {
    row = Pick(rng, 1, Game.Rows);
    col = Pick(rng, 1, Game.Cols);
    if (Game.GameBoard[row][col] == EMPTY) return true;
  }
  return false;
}

void Drop(Rng& rng, int16_t code) {
  int r = 0;
  int c = 0;
  if (EmptySquare(rng, r, c)) Game.GameBoard[r][c] = code;
}

// A smaller board with the king inside it (when there is an inside) and men scattered.
void ScatterSetUp(Rng& rng) {
  Game.GameBoard = Position{};
  const int squares = Game.Rows * Game.Cols;
  const int kr = Game.Rows >= 3 ? Pick(rng, 2, Game.Rows - 1) : Pick(rng, 1, Game.Rows);
  const int kc = Game.Cols >= 3 ? Pick(rng, 2, Game.Cols - 1) : Pick(rng, 1, Game.Cols);
  Game.GameBoard[kr][kc] = WHITE_KING;
  for (int i = Pick(rng, 0, squares / 5); i > 0; --i) Drop(rng, WHITE_MAN);
  for (int i = Pick(rng, 0, squares / 3); i > 0; --i) Drop(rng, BLACK_MAN);
}

void StartWalk(Rng& rng, bool vary) {
  Game.KingAssists = AsFlag(Pick(rng, 0, 1) == 1);
  Game.SideToMove = 1;
  const bool smaller = vary && Pick(rng, 0, 2) == 0;
  Game.Rows = static_cast<int16_t>(smaller ? Pick(rng, 1, 8) : 9);
  Game.Cols = static_cast<int16_t>(smaller ? Pick(rng, 1, 9) : 9);
  if (smaller && Pick(rng, 0, 1) == 0) std::swap(Game.Rows, Game.Cols);
  if (smaller) {
    Game.ThroneRow = static_cast<int16_t>(Game.Rows / 2 + 1);
    Game.ThroneCol = static_cast<int16_t>(Game.Cols / 2 + 1);
    ScatterSetUp(rng);
    Game.SideToMove = static_cast<int16_t>(Pick(rng, 1, 2));
  } else {
    twin::NewGamePosition();
  }
  if (vary) {
    for (int i = Pick(rng, 0, 1) == 0 ? 0 : Pick(rng, 1, 5); i > 0; --i) Drop(rng, BLOCKED);
    if (Pick(rng, 0, 15) == 0) Drop(rng, BLACK_KING);
    // A saved game brings its own throne, which need not be the middle or on the board.
    if (Pick(rng, 0, 9) == 0) {
      Game.ThroneRow = static_cast<int16_t>(Pick(rng, 0, Game.Rows + 1));
      Game.ThroneCol = static_cast<int16_t>(Pick(rng, 0, Game.Cols + 1));
    }
  }
  twin::CountPieces();
}

bool Decided() {
  const int kr = Game.BoardStack[1][0][KING_ROW];
  const int kc = Game.BoardStack[1][0][KING_COL];
  return kr == 1 || kr == Game.Rows || kc == 1 || kc == Game.Cols || !twin::IsOnBoard(kr, kc);
}

// One random move of SideToMove in GameBoard; false when the side has none.
bool RandomPly(Rng& rng) {
  twin::LoadGamePosition();
  twin::CopyLevelDown(1);
  twin::GenerateMoves(1);
  const int n = Game.MoveCount(1);
  if (n == 0) return false;
  const MoveRecord m = Game.MoveList[1][Pick(rng, 1, n)];
  twin::MakeMove(1, Game.SideToMove, m.FromRow, m.FromCol, m.ToRow, m.ToCol);
  Game.GameBoard[0] = Game.BoardStack[1][0];
  for (int r = 1; r <= Game.Rows; ++r)
    for (int c = 0; c <= Game.Cols; ++c) Game.GameBoard[r][c] = Game.BoardStack[1][r][c];
  Game.SideToMove = static_cast<int16_t>(3 - Game.SideToMove);
  return true;
}

}  // namespace

std::vector<WalkPosition> RandomWalkPositions(int count, uint64_t seed, bool vary) {
  Rng rng(seed);
  // The move lists of the walk are shuffled by the game's random source: seeded here so
  // that the positions depend on `seed` alone, not on what ran before.
  SeedRandom(seed);
  std::vector<WalkPosition> out;
  out.reserve(count);
  while (static_cast<int>(out.size()) < count) {
    StartWalk(rng, vary);
    // Some walks go on past the end of the game, to reach positions without a king.
    const bool past_end = Pick(rng, 0, 3) == 0;
    const int plies = Pick(rng, 1, 120);
    out.push_back(Capture());
    for (int ply = 0; ply < plies && static_cast<int>(out.size()) < count; ++ply) {
      if (!RandomPly(rng)) break;
      out.push_back(Capture());
      if (!past_end && Decided()) break;
    }
  }
  return out;
}

void InstallPosition(const WalkPosition& p) {
  Game.GameBoard = p.board;
  Game.Rows = p.rows;
  Game.Cols = p.cols;
  Game.ThroneRow = p.throne_row;
  Game.ThroneCol = p.throne_col;
  Game.SideToMove = p.side_to_move;
  Game.KingAssists = p.king_assists;
  twin::LoadGamePosition();
}

}  // namespace velmoran::twin
