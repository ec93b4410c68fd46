// The game as the tool plays it: the result by the game's rules, moves and their undo.
#include "tools/engine/game_session.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "rules/history.h"
#include "play/game_position.h"
#include "shell/program_state.h"
#include "support/search_scenario.h"
#include "tools/engine/move_trail.h"

namespace velmoran {
namespace {

// A board of rows.size() x rows[0].size() from letters (W, K, B, X, '.'), the throne in
// its middle, on a fresh program.
void SetBoard(const std::vector<std::string>& rows, int side_to_move) {
  ResetProgramState();
  testing::SetBoard(rows, side_to_move);
}

TEST(GameSession, TheOutcomeFollowsTheGamesRules) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int side_to_move;
    GameEnding ending;
    int winner;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"a game going on", {".B.", "BK.", "..."}, BLACK, GameEnding::None, 0, "BLACK to move"},
      {"the king on an edge",
       {"K..", ".B.", "..."},
       BLACK,
       GameEnding::KingEscaped,
       WHITE,
       "WHITE wins: the king escaped"},
      {"no king",
       {"...", ".B.", "..."},
       WHITE,
       GameEnding::KingCaptured,
       BLACK,
       "BLACK wins: the king was captured"},
      {"WHITE walled in",
       {".B...", ".BBB.", "BBKB.", ".BBB.", "....."},
       WHITE,
       GameEnding::NoMove,
       BLACK,
       "BLACK wins: WHITE has no legal move"},
      {"neither side can move",
       {"BXB", "XKX", "BXB"},
       BLACK,
       GameEnding::NeitherCanMove,
       0,
       "draw: neither side can move"},
  };
  for (const Case& c : cases) {
    SetBoard(c.rows, c.side_to_move);
    const GameOutcome outcome = CurrentOutcome();
    EXPECT_EQ(outcome.ending, c.ending) << c.what;
    EXPECT_EQ(outcome.winner, c.winner) << c.what;
    EXPECT_EQ(outcome.Over(), c.ending != GameEnding::None) << c.what;
    EXPECT_EQ(OutcomeText(outcome), c.text) << c.what;
  }
}

// A move goes through the game's execution: the board, the side, the counters and the
// history change, and the snapshot taken before puts all of it back.
TEST(GameSession, MovesCountTurnsAndComeBack) {
  ResetProgramState();
  StartNewGame(true);
  EXPECT_EQ(Game.MoveNumber, 1);
  EXPECT_EQ(Game.RoundNumber, 1);
  ASSERT_EQ(LegalMoves().size(), 56u);
  const GameSnapshot before = TakeSnapshot();
  const MoveRecord move{1, 3, 5, 3, 8};
  ASSERT_TRUE(IsLegalGameMove(move));
  PlayGameMove(move);
  EXPECT_EQ(Game.GameBoard[3][8], WHITE_MAN);
  EXPECT_EQ(Game.GameBoard[3][5], EMPTY);
  EXPECT_EQ(Game.SideToMove, BLACK);
  EXPECT_EQ(Game.MoveNumber, 2);
  EXPECT_EQ(Game.RoundNumber, 1);
  EXPECT_EQ(Game.HistorySlot(), 1);
  EXPECT_FALSE(IsLegalGameMove({1, 3, 8, 3, 9}));  // WHITE's man, BLACK to move
  PlayGameMove({1, 1, 4, 2, 4});
  EXPECT_EQ(Game.RoundNumber, 2);
  RestoreSnapshot(before);
  EXPECT_EQ(Game.GameBoard, before.board);
  EXPECT_EQ(Game.SideToMove, WHITE);
  EXPECT_EQ(Game.MoveNumber, 1);
  EXPECT_EQ(Game.HistorySlot(), 0);
  EXPECT_TRUE(Game.KingAssists);
}

}  // namespace
}  // namespace velmoran

namespace velmoran {
namespace {

// Taking moves back through the trail gives every earlier position exactly, across the
// checkpoints, and the trail keeps a snapshot only every CHECKPOINT_MOVES moves.
TEST(MoveTrail, TakesEveryMoveBackAcrossItsCheckpoints) {
  ResetProgramState();
  InstallQuietMachine();
  StartNewGame(false);
  MoveTrail trail;
  std::vector<GameSnapshot> before;
  std::mt19937 random(20261225);
  // A random game that never ends: a move that would end it is taken back again.
  while (trail.Size() < 3 * MoveTrail::CHECKPOINT_MOVES + 17) {
    const std::vector<MoveRecord> moves = LegalMoves();
    ASSERT_FALSE(moves.empty());
    const GameSnapshot now = TakeSnapshot();
    trail.Play(moves[random() % moves.size()]);
    if (CurrentOutcome().Over()) {
      ASSERT_TRUE(trail.TakeBack());
      continue;
    }
    before.push_back(now);
  }
  EXPECT_EQ(trail.Checkpoints(), 4u);
  while (!before.empty()) {
    ASSERT_TRUE(trail.TakeBack());
    const GameSnapshot now = TakeSnapshot();
    const GameSnapshot& expected = before.back();
    ASSERT_EQ(now.board, expected.board) << before.size();
    ASSERT_EQ(now.history, expected.history) << before.size();
    ASSERT_EQ(now.side_to_move, expected.side_to_move);
    ASSERT_EQ(now.move_number, expected.move_number);
    ASSERT_EQ(now.round_number, expected.round_number);
    before.pop_back();
    ASSERT_EQ(trail.Checkpoints(),
              (trail.Size() + MoveTrail::CHECKPOINT_MOVES - 1) / MoveTrail::CHECKPOINT_MOVES);
  }
  EXPECT_FALSE(trail.TakeBack());
}

}  // namespace
}  // namespace velmoran
