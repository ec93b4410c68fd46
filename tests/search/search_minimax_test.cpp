// The root value of the alpha-beta search equals that of a plain full-width minimax of
// the same depth over the same leaf scores; a wrong window or cut-off shows up here.
#include <gtest/gtest.h>

#include <algorithm>

#include "play/game_search.h"
#include "play/search_monitor.h"
#include "play/working_levels.h"
#include "search/evaluation.h"
#include "shell/program_state.h"
#include "support/search_scenario.h"
#include "twin/position_walk.h"

namespace velmoran {
namespace {

// Negamax value of the node at ply p (its position is level p - 1), every move tried.
int Minimax(int p, int depth_limit) {
  CopyLevelDown(p);
  const int side = Game.LevelSide[p];
  if (p > depth_limit) {
    Game.Mobility[SideOfNumber(side)] = static_cast<int16_t>(CountLegalMoves(p, side));
    Game.Mobility[SideOfNumber(Opponent(side))] =
        static_cast<int16_t>(CountLegalMoves(p, Opponent(side)));
    fast_board::Board board = PlyBoard(p);
    return EvaluateLeaf(board, GameRules(), side, Game.Mobility[Side::WHITE],
                        Game.Mobility[Side::BLACK]);
  }
  GenerateMoves(p);
  const int count = Game.MoveCount(p);
  int best = LOSS_SCORE;
  for (int m = 1; m <= count; ++m) {
    const MoveRecord move = Game.MoveList[p][m];
    MakeMove(p, side, move.FromRow, move.FromCol, move.ToRow, move.ToCol);
    best = std::max(best, -Minimax(p + 1, depth_limit));
    CopyLevelDown(p);  // the move taken back
  }
  return best;
}

// The value of the root after `move`, by minimax.
int MinimaxAfter(const MoveRecord& move, int depth_limit) {
  CopyLevelDown(1);
  MakeMove(1, Game.LevelSide[1], move.FromRow, move.FromCol, move.ToRow, move.ToCol);
  return -Minimax(2, depth_limit);
}

class SearchMinimax : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    machine_.Install();
  }

  void ExpectMinimaxValue(int level, uint64_t seed, const std::string& where) {
    Game.Level = static_cast<int16_t>(level);
    Game.ChosenMove.Valid = 0;
    LoadGamePosition();
    SeedRandom(seed);
    SearchMonitor monitor;
    SearchBestMove(monitor);
    const int depth = Search.DepthLimit > Search.LastDepth ? Search.LastDepth : Search.DepthLimit;
    const int root = Search.PlyBest[1];
    const MoveRecord chosen = Game.ChosenMove;
    const int16_t chosen_score = Game.ChosenMoveScore;

    LoadGamePosition();
    ASSERT_EQ(root, Minimax(1, depth)) << where << ", depth " << depth;
    if (root > LOSS_SCORE) {
      // The move chosen is one that reaches the root value.
      ASSERT_EQ(chosen.Valid, 1) << where;
      ASSERT_EQ(chosen_score, root) << where;
      LoadGamePosition();
      ASSERT_EQ(MinimaxAfter(chosen, depth), root) << where;
    }
  }

  testing::SearchRig machine_;
};

TEST_F(SearchMinimax, RootValueOnScatteredPositions) {
  for (int level = 1; level <= 2; ++level) {
    for (int n = 0; n < 400; ++n) {
      SeedRandom(level * 100000 + n);
      testing::ScatterPosition(level == 1 ? 6 : 4);
      ExpectMinimaxValue(level, n,
                         "level " + std::to_string(level) + " position " + std::to_string(n));
      ASSERT_FALSE(HasFatalFailure());
    }
  }
}

TEST_F(SearchMinimax, RootValueOnPlayedPositions) {
  const auto positions = twin::RandomWalkPositions(60, 77, false);
  for (size_t n = 0; n < positions.size(); ++n) {
    twin::InstallPosition(positions[n]);
    const int level = n % 6 == 0 ? 2 : 1;
    ExpectMinimaxValue(level, n, "walk position " + std::to_string(n));
    ASSERT_FALSE(HasFatalFailure());
  }
}

}  // namespace
}  // namespace velmoran
