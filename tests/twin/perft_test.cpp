// Move-sequence counts of the game's generator against a count made with the literal
// twin, which lists every move of every position, leaves included.
#include "rules/perft.h"
#include "play/working_levels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "core/game_state.h"
#include "core/random_source.h"
#include "rules/fast_board.h"
#include "play/game_position.h"
#include "shell/program_state.h"
#include "twin/literal_rules.h"
#include "twin/position_walk.h"

namespace velmoran {
namespace {

// The game is over when the level's header puts the king on an edge or off the board.
bool LiteralGameOver(int level) {
  const auto& header = Game.BoardStack[level][0];
  const int kr = header[KING_ROW];
  const int kc = header[KING_COL];
  return kr == 1 || kr == Game.Rows || kc == 1 || kc == Game.Cols || !twin::IsOnBoard(kr, kc);
}

uint64_t LiteralCount(int level, int side, int depth) {
  if (depth == 0) return 1;
  if (LiteralGameOver(level)) return 0;
  const int work = level + 1;
  twin::CopyLevelDown(work);
  Game.LevelSide[work] = static_cast<int16_t>(side);
  twin::GenerateMoves(work);
  const int n = Game.MoveCount(work);
  if (depth == 1) return static_cast<uint64_t>(n);
  uint64_t total = 0;
  for (int m = 1; m <= n; ++m) {
    const MoveRecord mv = Game.MoveList[work][m];
    twin::MakeMove(work, side, mv.FromRow, mv.FromCol, mv.ToRow, mv.ToCol);
    total += LiteralCount(work, 3 - side, depth - 1);
    twin::RestoreLevel(work, mv.FromRow, mv.FromCol, mv.ToRow, mv.ToCol);
  }
  return total;
}

uint64_t LiteralPerft(int depth) {
  twin::LoadGamePosition();
  return LiteralCount(0, Game.SideToMove, depth);
}

// A short fixed-seed run by default; VELMORAN_PERFT_POSITIONS sets a longer one.
int PositionCount(int fallback) {
  const char* text = std::getenv("VELMORAN_PERFT_POSITIONS");
  const int n = text ? std::atoi(text) : 0;
  return n > 0 ? n : fallback;
}

TEST(Perft, InitialPositionCountsMatchTheLiteralTwinAndTheKnownFirstCounts) {
  ResetProgramState();
  NewGamePosition();
  // WHITE's 56 opening moves, each answered by BLACK's 80 less the few it loses or gains.
  EXPECT_EQ(Perft(1), 56u);
  for (bool assists : {false, true}) {
    Game.KingAssists = AsFlag(assists);
    for (int depth = 0; depth <= 3; ++depth) {
      const uint64_t product = Perft(depth);
      EXPECT_EQ(product, LiteralPerft(depth)) << "depth " << depth << " assists " << assists;
    }
  }
}

TEST(Perft, DivideSumsToTheCountAndListsEveryFirstMoveOnce) {
  ResetProgramState();
  NewGamePosition();
  Game.SideToMove = BLACK;
  const auto branches = PerftDivide(3);
  ASSERT_EQ(branches.size(), 80u);
  uint64_t sum = 0;
  for (size_t i = 0; i < branches.size(); ++i) {
    sum += branches[i].count;
    if (i > 0) {
      const MoveRecord& a = branches[i - 1].move;
      const MoveRecord& b = branches[i].move;
      EXPECT_LT(std::tie(a.FromRow, a.FromCol, a.ToRow, a.ToCol),
                std::tie(b.FromRow, b.FromCol, b.ToRow, b.ToCol));
    }
  }
  EXPECT_EQ(sum, Perft(3));
}

// A game that is over has no moves: the king on an edge, or no king at all.
TEST(Perft, DecidedPositionsHaveNoMoves) {
  ResetProgramState();
  NewGamePosition();
  Game.GameBoard[5][5] = EMPTY;
  Game.GameBoard[1][2] = WHITE_KING;
  EXPECT_EQ(Perft(0), 1u);
  EXPECT_EQ(Perft(1), 0u);
  EXPECT_TRUE(PerftDivide(2).empty());
  Game.GameBoard[1][2] = EMPTY;
  Game.GameBoard[0][KING_ROW] = 0;
  Game.GameBoard[0][KING_COL] = 0;
  EXPECT_EQ(Perft(2), 0u);
}

// Positions of random games, with both KingAssists settings, BLOCKED squares, kings of
// BLACK, moved thrones and boards smaller than 9 x 9: depths 1, 2 and 3 on every one.
TEST(Perft, WalkPositionsCountAsTheLiteralTwinCounts) {
  const int count = PositionCount(2000);
  const auto positions = twin::RandomWalkPositions(count, 20261223, true);
  int small = 0, blocked = 0, assists = 0;
  for (size_t n = 0; n < positions.size(); ++n) {
    const twin::WalkPosition& p = positions[n];
    small += p.rows < 9 || p.cols < 9;
    assists += p.king_assists != 0;
    bool any_blocked = false;
    for (const auto& row : p.board)
      for (int16_t code : row) any_blocked = any_blocked || code == BLOCKED;
    blocked += any_blocked;
    for (int depth = 1; depth <= 3; ++depth) {
      twin::InstallPosition(p);
      SeedRandom(n);
      const uint64_t product = Perft(depth);
      twin::InstallPosition(p);
      const uint64_t literal = LiteralPerft(depth);
      ASSERT_EQ(product, literal) << "walk position " << n << " depth " << depth;
    }
  }
  std::cout << "[ perft   ] " << positions.size() << " positions (" << small << " small boards, "
            << blocked << " with BLOCKED squares, " << assists
            << " with KingAssists), depths 1 to 3; VELMORAN_PERFT_POSITIONS=N for more\n";
  EXPECT_GT(small, 0);
  EXPECT_GT(blocked, 0);
  EXPECT_GT(assists, 0);
}

}  // namespace
}  // namespace velmoran
