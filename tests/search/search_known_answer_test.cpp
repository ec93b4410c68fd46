// Small positions whose answer is known: a win at once, a position where every move
// loses, two equally good moves, the two iterations of level 1, the position history.
#include <gtest/gtest.h>

#include <set>

#include "play/computer_turn.h"
#include "play/game_search.h"
#include "play/search_monitor.h"
#include "rules/history.h"
#include "shell/program_state.h"
#include "support/search_probe.h"
#include "support/search_scenario.h"

namespace velmoran {
namespace {

using testing::SetBoard;

// WHITE's king at (3, 5) can reach the edge only by (3, 5) -> (1, 5).
const std::vector<std::string> ONE_WAY_OUT = {".........", ".........", "...BKB...",
                                              "....W....", ".........", ".........",
                                              "......W..", ".B.......", "........."};
// BLACK takes the king at (3, 3) only by (1, 4) -> (3, 4).
const std::vector<std::string> KING_TRAPPED = {"...B.....", "..B......", ".BK..W...",
                                               "..B......", ".........", ".........",
                                               "......W..", ".........", "........."};
// BLACK to move cannot close both of the king's open roads.
const std::vector<std::string> KING_ESCAPES = {".........", ".........", "..K......",
                                               ".........", ".........", ".........",
                                               "......B..", ".......B.", ".....B..."};
// The king escapes in two moves whatever BLACK does: one step off the throne opens two
// roads, and BLACK can close only one.
const std::vector<std::string> KING_ESCAPES_IN_TWO = {"B........", "....W....", ".........",
                                                      ".........", ".W..K..W.", ".........",
                                                      ".........", "....W....", "........B"};
// BLACK takes the king at (3, 3) by (1, 4) -> (3, 4) or by (3, 8) -> (3, 4).
const std::vector<std::string> KING_TRAPPED_TWICE = {"...B.....", "..B......", ".BK....B.",
                                                     "..B......", ".........", ".........",
                                                     "......W..", ".........", "........."};

bool SameSquares(const MoveRecord& m, int fr, int fc, int tr, int tc) {
  return m.FromRow == fr && m.FromCol == fc && m.ToRow == tr && m.ToCol == tc;
}

// The root list the first iteration walks: for the same seed the search generates it
// first, before any other draw.
std::vector<MoveRecord> FirstRootList(uint64_t seed) {
  LoadGamePosition();
  SeedRandom(seed);
  CopyLevelDown(1);
  GenerateMoves(1);
  return {Game.MoveList[1].begin() + 1, Game.MoveList[1].begin() + 1 + Game.MoveCount(1)};
}

class SearchKnownAnswers : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    machine_.Install();
    Game.MinThinkTime = 0.1f;
  }

  // The search as the computer's turn starts it.
  void Run(int level, uint64_t seed) {
    Game.Level = static_cast<int16_t>(level);
    Game.StopSearch = false;
    Game.ChosenMove.Valid = 0;
    LoadGamePosition();
    SeedRandom(seed);
    SearchMonitor monitor(&probe_);
    SearchBestMove(monitor);
  }

  testing::SearchRig machine_;
  testing::SearchProbe probe_;
};

TEST_F(SearchKnownAnswers, AMoveThatWinsAtOnceEndsTheSearchAfterTheFirstIteration) {
  struct Case {
    const std::vector<std::string>* board;
    int side;
    int fr, fc, tr, tc;
  };
  for (const Case& c :
       {Case{&ONE_WAY_OUT, WHITE, 3, 5, 1, 5}, Case{&KING_TRAPPED, BLACK, 1, 4, 3, 4}}) {
    for (uint64_t seed = 1; seed <= 5; ++seed) {
      SetBoard(*c.board, c.side);
      const std::vector<MoveRecord> list = FirstRootList(seed);
      size_t win_index = 0;
      while (win_index < list.size() && !SameSquares(list[win_index], c.fr, c.fc, c.tr, c.tc)) {
        ++win_index;
      }
      ASSERT_LT(win_index, list.size());

      Run(3, seed);
      EXPECT_EQ(Search.DepthLimit, 1);
      EXPECT_TRUE(SameSquares(Game.ChosenMove, c.fr, c.fc, c.tr, c.tc));
      EXPECT_EQ(Game.ChosenMove.Valid, 1);
      EXPECT_EQ(Game.ChosenMoveScore, WIN_SCORE);
      // The win cuts the first iteration off: no move after it is tried.
      EXPECT_EQ(Search.EvalCount, win_index + 1);
    }
  }
}

TEST_F(SearchKnownAnswers, WhenEveryMoveLosesNoMoveIsRecorded) {
  SetBoard(KING_ESCAPES, BLACK);
  Run(1, 7);
  EXPECT_EQ(Game.ChosenMove.Valid, 0);
  EXPECT_EQ(Search.PlyBest[1], LOSS_SCORE);
  EXPECT_EQ(Search.DepthLimit, 2);
}

TEST_F(SearchKnownAnswers, WhenEveryMoveLosesTheFirstMoveOfAFreshListIsPlayed) {
  for (uint64_t seed = 1; seed <= 4; ++seed) {
    ResetProgramState();
    machine_.Install();
    Game.MinThinkTime = 0.1f;
    Game.Level = 2;
    SetBoard(KING_ESCAPES, BLACK);
    ClearHistory(Game.History, Game.Rows, Game.Cols);
    const GameState start = Game;
    // The list the turn falls back on is the one generated right after the search.
    Run(2, seed);
    ASSERT_EQ(Game.ChosenMove.Valid, 0);
    CopyLevelDown(1);
    GenerateMoves(1);
    const MoveRecord expected = Game.MoveList[1][1];

    Game = start;
    SeedRandom(seed);
    try {
      ComputerTurn();
    } catch (const ScriptFinished&) {
      FAIL() << "the turn waited too long";
    }
    EXPECT_EQ(Game.ChosenMove, expected);
    EXPECT_EQ(Game.GameBoard[expected.FromRow][expected.FromCol], EMPTY);
    EXPECT_EQ(Game.GameBoard[expected.ToRow][expected.ToCol], BLACK_MAN);
    EXPECT_EQ(Game.HistorySlot(), 1);
    EXPECT_FALSE(Game.StopSearch);
  }
}

TEST_F(SearchKnownAnswers, ALossSeenOnlyInTheLastIterationKeepsTheMoveRecordedBefore) {
  SetBoard(KING_ESCAPES_IN_TWO, BLACK);
  Run(3, 11);
  EXPECT_EQ(Search.DepthLimit, 4);
  EXPECT_EQ(Search.PlyBest[1], LOSS_SCORE);
  ASSERT_EQ(Game.ChosenMove.Valid, 1);  // from the third iteration
  EXPECT_GT(Game.ChosenMoveScore, LOSS_SCORE);
  const MoveRecord recorded = Game.ChosenMove;
  CopyLevelDown(1);
  GenerateMoves(1);
  EXPECT_NE(Game.MoveList[1][1], recorded);  // what the fallback would have played

  // The turn plays it rather than the first move of a fresh list.
  SetBoard(KING_ESCAPES_IN_TWO, BLACK);
  Game.Level = 3;
  SeedRandom(11);
  ComputerTurn();
  EXPECT_EQ(Game.ChosenMove, recorded);
  EXPECT_EQ(Game.GameBoard[recorded.FromRow][recorded.FromCol], EMPTY);
  EXPECT_EQ(Game.GameBoard[recorded.ToRow][recorded.ToCol], BLACK_MAN);
}

TEST_F(SearchKnownAnswers, OfTwoEqualBestMovesTheOneGeneratedFirstIsChosen) {
  std::set<int> chosen_from_rows;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    SetBoard(KING_TRAPPED_TWICE, BLACK);
    MoveRecord first_win{};
    for (const MoveRecord& m : FirstRootList(seed)) {
      if (SameSquares(m, 1, 4, 3, 4) || SameSquares(m, 3, 8, 3, 4)) {
        first_win = m;
        break;
      }
    }
    ASSERT_EQ(first_win.Valid, 1);
    Run(2, seed);
    EXPECT_EQ(Game.ChosenMove, first_win) << "seed " << seed;
    chosen_from_rows.insert(Game.ChosenMove.FromRow);
  }
  // The shuffled row order makes either of them come first now and then.
  EXPECT_EQ(chosen_from_rows, (std::set<int>{1, 3}));
}

TEST_F(SearchKnownAnswers, LevelOneRunsTwoIterationsAndUsesTheFirstOnlyForAWin) {
  NewGamePosition();
  Game.SideToMove = WHITE;
  Run(1, 3);
  EXPECT_EQ(Search.DepthLimit, 3);  // past its last iteration, depth 2
  EXPECT_EQ(Game.ChosenMove.Valid, 1);
  EXPECT_EQ(Game.ChosenMoveScore, Search.PlyBest[1]);
  // The first iteration scores each of WHITE's 56 moves once; the second many more.
  EXPECT_GT(Search.EvalCount, 56u);

  // Stopped as the second iteration starts, the first has recorded nothing. (With the
  // search display on the keyboard is read at every poll.)
  Game.SearchDisplayMode = 1;
  machine_.clock.ticking = true;
  bool valid_at_second = true;
  machine_.terminal.InjectWhen([this] { return probe_.progress.depth_limit == 2; }, "\x1b",
                               [&] { valid_at_second = probe_.progress.chosen.Valid > 0; });
  NewGamePosition();
  Run(1, 3);
  EXPECT_FALSE(valid_at_second);
  EXPECT_EQ(Game.ChosenMove.Valid, 0);
  EXPECT_EQ(Game.StopReason, 1);
}

TEST_F(SearchKnownAnswers, ALevelAboveNineSearchesAsNineWithinTheWorkingLevels) {
  // Ten plies and the leaf fill BoardStack levels 1..11; a deeper search has no level.
  SetBoard(KING_TRAPPED, BLACK);
  Run(15, 1);
  EXPECT_EQ(Search.SearchLevel, 9);
  EXPECT_EQ(Search.LastDepth, 10);
  EXPECT_EQ(Game.ChosenMoveScore, WIN_SCORE);
}

TEST(PositionHistory, CountRepeatsLooksAtTheNineRecordedBeforeTheNewest) {
  ResetProgramState();
  NewGamePosition();
  ClearHistory(Game.History, Game.Rows, Game.Cols);
  const auto record_variant = [](int n) {
    // Ten distinct positions: one man of BLACK moved along row 2.
    NewGamePosition();
    Game.GameBoard[2][5] = EMPTY;
    Game.GameBoard[2][n % 9 + 1] = BLACK_MAN;
    Game.GameBoard[6][6] = static_cast<int16_t>(n >= 9 ? WHITE_MAN : EMPTY);
    RecordPosition(Game.History, Game.GameBoard, Game.Rows, Game.Cols);
  };
  const auto CountRepeats = [](int back, int times) {
    return velmoran::CountRepeats(Game.History, Game.Rows, Game.Cols, back, times);
  };
  EXPECT_FALSE(CountRepeats(10, 1));
  record_variant(0);
  EXPECT_FALSE(CountRepeats(10, 1));  // one position alone never repeats
  record_variant(1);
  EXPECT_FALSE(CountRepeats(10, 1));
  record_variant(0);
  EXPECT_TRUE(CountRepeats(10, 1));
  EXPECT_FALSE(CountRepeats(10, 2));
  EXPECT_FALSE(CountRepeats(1, 1));
  EXPECT_FALSE(CountRepeats(11, 1));

  ClearHistory(Game.History, Game.Rows, Game.Cols);
  for (int n = 0; n < 10; ++n) record_variant(n);
  EXPECT_FALSE(CountRepeats(10, 1));
  record_variant(0);  // slot 1 again: the old position 0 was overwritten
  EXPECT_FALSE(CountRepeats(10, 1));
  record_variant(2);  // position 2 is still among the nine before
  EXPECT_TRUE(CountRepeats(10, 1));
  EXPECT_FALSE(CountRepeats(2, 1));
}

}  // namespace
}  // namespace velmoran
