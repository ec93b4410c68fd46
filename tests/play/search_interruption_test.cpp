// Keys during the computer's search: Esc with and without a best move to offer, "!" to
// abort the game, a quit request from F1, and the thinking time around the search.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/key_codes.h"
#include "play/computer_turn.h"
#include "play/game_search.h"
#include "play/search_monitor.h"
#include "rules/history.h"
#include "search/search_machine.h"
#include "shell/program_state.h"
#include "support/display_setup.h"
#include "support/search_probe.h"
#include "support/search_scenario.h"

namespace velmoran {
namespace {

const std::string ESC(1, KEY_ESC);
const char ACCEPT_QUESTION[] = "ACCEPT CURRENT BEST MOVE (Y/N)? ";
const char ABORT_QUESTION[] = "ABORT GAME AND START ANOTHER (Y/N)? ";

bool ScreenShows(const std::string& text) {
  for (int row = 1; row <= TextScreen::ROWS; ++row) {
    if (sys::Screen().RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

bool SameCells(const Position& a, const Position& b) {
  for (int r = 0; r <= Game.Rows; ++r) {
    for (int c = 0; c <= 9; ++c) {
      if (a[r][c] != b[r][c]) return false;
    }
  }
  return true;
}

class SearchInterruption : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    testing::UseDisplay(true);
    machine_.Install();
    machine_.clock.ticking = true;
    NewGamePosition();
    Game.SideToMove = WHITE;
    Game.PlayerType = {0, 2, 1};  // the computer plays WHITE
    Game.Level = 2;
    Game.MinThinkTime = 0.1f;
    ClearHistory(Game.History, Game.Rows, Game.Cols);
    SeedRandom(5);
    start_board_ = Game.GameBoard;
  }

  // Runs the turn; false when it hung in a wait until the terminal gave up.
  bool Turn() {
    try {
      ComputerTurn(&probe_);
    } catch (const ScriptFinished&) {
      return false;
    }
    return true;
  }

  std::vector<double> Tones() const { return machine_.speaker.Frequencies(); }
  bool BoardUnchanged() const { return SameCells(Game.GameBoard, start_board_); }

  testing::SearchRig machine_;
  testing::SearchProbe probe_;
  Position start_board_{};
};

TEST_F(SearchInterruption, EscBeforeAnyRootMoveStopsWithoutAQuestion) {
  machine_.terminal.InjectWhen([this] { return probe_.progress.depth_limit == 1; }, ESC);
  ASSERT_TRUE(Turn());
  EXPECT_TRUE(Game.StopSearch);
  EXPECT_EQ(Game.StopReason, 1);
  EXPECT_EQ(Game.ChosenMove.Valid, 0);
  EXPECT_TRUE(BoardUnchanged());
  EXPECT_EQ(Game.HistorySlot(), 0);
  EXPECT_EQ(Tones(), std::vector<double>{1666});
  EXPECT_FALSE(ScreenShows(ACCEPT_QUESTION));
}

TEST_F(SearchInterruption, EscThenYesPlaysTheBestMoveSoFarAtOnce) {
  // Played from the keyboard side, the move is not held on the screen for the thinking time
  // once more after it is announced.
  Game.PlayerType[Side::WHITE] = 1;
  Game.MinThinkTime = 5.0f;
  MoveRecord offered{};
  machine_.terminal.InjectWhen([this] { return probe_.progress.chosen.Valid > 0; }, ESC,
                               [&] { offered = probe_.progress.chosen; });
  // The question sits on the line of the side that is not thinking, BLACK's (line 22).
  bool asked_on_black_line = false;
  machine_.terminal.When(
      [&](const TextScreen& s) {
        asked_on_black_line = s.RowText(22).substr(28, 32) == ACCEPT_QUESTION;
        return asked_on_black_line;
      },
      VirtualTerminal::Keys("Y"));
  const double start = machine_.clock.Now();
  ASSERT_TRUE(Turn());
  EXPECT_TRUE(asked_on_black_line);
  EXPECT_FALSE(Game.StopSearch);
  EXPECT_EQ(Game.StopReason, 5);
  ASSERT_EQ(offered.Valid, 1);
  EXPECT_EQ(Game.ChosenMove, offered);
  EXPECT_EQ(Game.GameBoard[offered.FromRow][offered.FromCol], EMPTY);
  EXPECT_NE(Game.GameBoard[offered.ToRow][offered.ToCol], EMPTY);
  EXPECT_EQ(Game.HistorySlot(), 1);
  // The rest of the five seconds of thinking time is not waited for.
  EXPECT_LT(machine_.clock.Now() - start, 2.0);
  const std::vector<double> tones = Tones();
  ASSERT_GE(tones.size(), 2u);
  EXPECT_EQ(tones[0], 1900);
  EXPECT_EQ(tones[1], 1666);
  EXPECT_FALSE(ScreenShows(ACCEPT_QUESTION));
}

TEST_F(SearchInterruption, EscThenNoStopsWithoutAMove) {
  machine_.terminal.InjectWhen([this] { return probe_.progress.chosen.Valid > 0; }, ESC);
  machine_.terminal.WhenText(ACCEPT_QUESTION, VirtualTerminal::Keys("N"));
  ASSERT_TRUE(Turn());
  EXPECT_TRUE(Game.StopSearch);
  EXPECT_EQ(Game.StopReason, 1);
  EXPECT_TRUE(BoardUnchanged());
  EXPECT_EQ(Game.HistorySlot(), 0);
  EXPECT_EQ(Tones(), (std::vector<double>{1900, 1666}));
  // The question is gone from BLACK's line.
  EXPECT_EQ(sys::Screen().RowText(22).substr(28), std::string(52, ' '));
}

TEST_F(SearchInterruption, WithSoundOffTheSameQuestionIsAskedSilently) {
  Game.SoundOn = false;
  machine_.terminal.InjectWhen([this] { return probe_.progress.chosen.Valid > 0; }, ESC);
  machine_.terminal.WhenText(ACCEPT_QUESTION, VirtualTerminal::Keys("N"));
  ASSERT_TRUE(Turn());
  EXPECT_TRUE(Game.StopSearch);
  EXPECT_EQ(Game.StopReason, 1);
  EXPECT_TRUE(Tones().empty());
}

TEST_F(SearchInterruption, BangAnsweredYesAbortsTheGame) {
  machine_.terminal.InjectWhen([this] { return probe_.progress.depth_limit == 2; }, "!");
  machine_.terminal.WhenText(ABORT_QUESTION, VirtualTerminal::Keys("Y"));
  ASSERT_TRUE(Turn());
  EXPECT_TRUE(Game.StopSearch);
  EXPECT_EQ(Game.StopReason, 2);
  EXPECT_TRUE(BoardUnchanged());
  // The question's tone, then the falling run G#, G, F#, F, E, D, C of octave 3.
  const std::vector<double> tones = Tones();
  ASSERT_EQ(tones.size(), 8u);
  EXPECT_EQ(tones[0], 1600);
  EXPECT_NEAR(tones[1], 830.61, 0.01);
  EXPECT_NEAR(tones[7], 523.25, 0.01);
  EXPECT_FALSE(machine_.speaker.QueuedSeconds() > 0);  // waited until it had finished
}

TEST_F(SearchInterruption, BangAnsweredNoLetsTheSearchGoOnUnchanged) {
  // The same search without the question, for comparison.
  LoadGamePosition();
  SeedRandom(9);
  SearchMonitor monitor(&probe_);
  SearchBestMove(monitor);
  const testing::SearchResult undisturbed = testing::SearchResult::Take();

  bool asked = false;
  machine_.terminal.InjectWhen(
      [this] { return probe_.progress.depth_limit == 2 && probe_.progress.ply == 2; }, "!");
  machine_.terminal.When(
      [&](const TextScreen& s) {
        asked = s.RowText(2).find(ABORT_QUESTION) != std::string::npos;
        return asked;
      },
      VirtualTerminal::Keys("N"));
  Game.ChosenMove.Valid = 0;
  LoadGamePosition();
  SeedRandom(9);
  SearchBestMove(monitor);
  const testing::SearchResult answered = testing::SearchResult::Take();
  EXPECT_TRUE(asked);  // on the line of WHITE, the side thinking
  EXPECT_FALSE(Game.StopSearch);
  EXPECT_EQ(answered.chosen, undisturbed.chosen);
  EXPECT_EQ(answered.score, undisturbed.score);
  EXPECT_EQ(answered.evals, undisturbed.evals);
  EXPECT_EQ(answered.draws, undisturbed.draws);
}

// However short the search, the keyboard is looked at once more before its result is used.
TEST_F(SearchInterruption, AKeyTypedAsTheSearchEndsIsSeenBeforeItReturns) {
  // On a clock that stands still the keyboard was last asked as the search began.
  machine_.clock.ticking = false;
  Game.Level = 1;
  machine_.terminal.InjectWhen(
      [this] { return probe_.progress.depth_limit > probe_.progress.last_depth; }, "!");
  machine_.terminal.WhenText(ABORT_QUESTION, VirtualTerminal::Keys("Y"));
  LoadGamePosition();
  SearchMonitor monitor(&probe_);
  SearchBestMove(monitor);
  EXPECT_TRUE(Game.StopSearch);
  EXPECT_EQ(Game.StopReason, 2);
}

// The wait for the least thinking time takes the search's keys too, with their effects.
struct KeyInTheWait {
  std::string name;
  std::string key, answer;
  bool stopped;
  int reason;
  int moves_played;
};

class ThinkingTimeWait : public SearchInterruption,
                         public ::testing::WithParamInterface<KeyInTheWait> {};

TEST_P(ThinkingTimeWait, TakesTheSearchKeys) {
  const KeyInTheWait& c = GetParam();
  machine_.clock.ticking = false;  // the search takes no time: the key comes in the wait
  Game.MinThinkTime = 3.0f;
  // A move for the keyboard side is not held on the screen for the thinking time again.
  Game.PlayerType[Side::WHITE] = 1;
  machine_.terminal.WhenText("EVALS:", {VirtualTerminal::Key(c.key)}, 0.5);
  machine_.terminal.When(
      [](const TextScreen& s) {
        return s.RowText(2).find(ABORT_QUESTION) != std::string::npos ||
               s.RowText(22).find(ACCEPT_QUESTION) != std::string::npos;
      },
      VirtualTerminal::Keys(c.answer), 0.5);
  const double start = machine_.clock.Now();
  ASSERT_TRUE(Turn());
  EXPECT_TRUE(machine_.terminal.ScriptDone());
  EXPECT_EQ(Game.StopSearch, c.stopped);
  EXPECT_EQ(Game.StopReason, c.reason);
  EXPECT_EQ(Game.HistorySlot(), c.moves_played);
  if (c.reason == 5) {
    EXPECT_LT(machine_.clock.Now() - start, 3.0) << "the rest of the wait is skipped";
  }
}

INSTANTIATE_TEST_SUITE_P(
    BangAndEsc, ThinkingTimeWait,
    ::testing::Values(KeyInTheWait{"BangYesAbortsTheGame", "!", "Y", true, 2, 0},
                      KeyInTheWait{"BangNoPlaysTheMoveAfterTheWait", "!", "N", false, 0, 1},
                      KeyInTheWait{"EscYesPlaysTheBestMoveAtOnce", ESC, "Y", false, 5, 1},
                      KeyInTheWait{"EscNoStartsTheTurnAgain", ESC, "N", true, 1, 0}),
    [](const ::testing::TestParamInfo<KeyInTheWait>& info) { return info.param.name; });

TEST_F(SearchInterruption, QuitRequestedDuringTheSearchStopsWithReasonThree) {
  // F1 as the shell binds it, with the quit already confirmed.
  sys::BindCommandKey(CommandKey::F1, [] { Game.QuitRequested = true; });
  sys::SetCommandKey(CommandKey::F1, sys::KeyState::Enabled);
  machine_.terminal.InjectWhen([this] { return probe_.progress.depth_limit == 2; }, FunctionKey(1));
  ASSERT_TRUE(Turn());
  EXPECT_TRUE(Game.StopSearch);
  EXPECT_EQ(Game.StopReason, 3);
  EXPECT_TRUE(BoardUnchanged());
  EXPECT_EQ(Game.HistorySlot(), 0);
}

// Stops a search at its first poll once `stop_at` leaves were scored, and notes where the
// search stood: the ply, the moves made on the way there, and the board.
class StopAfterLeaves final : public SearchObserver {
 public:
  StopAfterLeaves(const SearchMachine& machine, uint32_t stop_at)
      : machine_(machine), stop_at_(stop_at) {}
  bool PollKeys(const SearchProgress& pr) override {
    if (pr.eval_count < stop_at_) return false;
    if (ply < 0) {
      ply = pr.ply;
      tried = pr.tried;
      board = machine_.CurrentBoard();
    }
    return true;
  }
  int ply = -1;
  std::array<MoveRecord, PLIES> tried{};
  Position board{};

 private:
  const SearchMachine& machine_;
  uint32_t stop_at_;
};

TEST_F(SearchInterruption, AStoppedSearchNeverLeavesAMoveHalfMade) {
  Game.Level = 3;
  LoadGamePosition();
  SearchSetup setup;
  setup.board = Game.BoardStack[0];
  setup.side = WHITE;
  setup.level = 3;
  int deepest_stop = 0;
  for (uint32_t stop_at : {1u, 40u, 700u, 5000u, 20000u, 61000u}) {
    SCOPED_TRACE("stopped after " + std::to_string(stop_at) + " evaluations");
    SearchMachine machine;
    StopAfterLeaves observer(machine, stop_at);
    ASSERT_TRUE(machine.Run(setup, observer).stopped);
    ASSERT_GE(observer.ply, 1);
    deepest_stop = std::max(deepest_stop, observer.ply);
    // At the stop the board held the stopped node's position: the root with the moves of
    // the plies above it made, captures included.
    LoadGamePosition();
    for (int level = 1; level < observer.ply; ++level) {
      CopyLevelDown(level);
      const MoveRecord& m = observer.tried[level];
      MakeMove(level, Game.LevelSide[level], m.FromRow, m.FromCol, m.ToRow, m.ToCol);
    }
    EXPECT_TRUE(SameCells(observer.board, Game.BoardStack[observer.ply - 1]));
    // On the way out each of those moves was taken back whole.
    EXPECT_TRUE(SameCells(machine.CurrentBoard(), setup.board));

    // The turn stopped there leaves the game as it was.
    machine_.Install();
    Game.StopSearch = false;
    Game.ChosenMove.Valid = 0;
    machine_.terminal.InjectWhen([=, this] { return probe_.progress.eval_count >= stop_at; }, ESC);
    machine_.terminal.WhenText(ACCEPT_QUESTION, VirtualTerminal::Keys("N"));
    ASSERT_TRUE(Turn());
    ASSERT_TRUE(Game.StopSearch);
    EXPECT_TRUE(BoardUnchanged());
  }
  EXPECT_GE(deepest_stop, 3);
}

TEST_F(SearchInterruption, AnAcceptedMoveStoppedAnywhereIsALegalMoveOfTheGame) {
  for (uint32_t stop_at : {300u, 3000u, 30000u}) {
    SCOPED_TRACE("stopped after " + std::to_string(stop_at) + " evaluations");
    ResetProgramState();
    testing::UseDisplay(true);
    auto machine = std::make_unique<testing::SearchRig>();
    machine->Install();
    machine->clock.ticking = true;
    NewGamePosition();
    Game.PlayerType = {0, 2, 1};
    Game.Level = 3;
    Game.MinThinkTime = 0.1f;
    ClearHistory(Game.History, Game.Rows, Game.Cols);
    LoadGamePosition();
    CopyLevelDown(1);
    GenerateMoves(1);
    const std::vector<MoveRecord> legal(Game.MoveList[1].begin() + 1,
                                        Game.MoveList[1].begin() + 1 + Game.MoveCount(1));
    SeedRandom(stop_at);
    MoveRecord offered{};
    testing::SearchProbe probe;
    machine->terminal.InjectWhen([&] { return probe.progress.eval_count >= stop_at; }, ESC,
                                 [&] { offered = probe.progress.chosen; });
    machine->terminal.WhenText(ACCEPT_QUESTION, VirtualTerminal::Keys("Y"));
    ASSERT_NO_THROW(ComputerTurn(&probe));
    ASSERT_EQ(offered.Valid, 1);
    EXPECT_NE(std::find(legal.begin(), legal.end(), offered), legal.end());
    EXPECT_EQ(Game.GameBoard[offered.FromRow][offered.FromCol], EMPTY);
    EXPECT_EQ(Game.GameBoard[offered.ToRow][offered.ToCol], WHITE_MAN);
    EXPECT_EQ(Game.HistorySlot(), 1);
  }
}

TEST(SearchThinkingTime, AQuickSearchWaitsUntilTheMinimumThinkingTimeHasPassed) {
  ResetProgramState();
  testing::UseDisplay(true);
  testing::SearchRig machine;  // a clock that stands still while the search runs
  machine.Install();
  NewGamePosition();
  Game.SideToMove = WHITE;
  Game.PlayerType = {0, 1, 2};  // WHITE from the keyboard: no pause when the move is made
  Game.Level = 1;
  Game.MinThinkTime = 1.0f;
  ClearHistory(Game.History, Game.Rows, Game.Cols);
  SeedRandom(2);
  const double start = machine.clock.Now();
  ComputerTurn();
  EXPECT_EQ(Game.HistorySlot(), 1);
  const double took = machine.clock.Now() - start;
  EXPECT_GE(took, 1.0 - 1 / 18.2);  // the time of day moves in ticks
  EXPECT_LT(took, 1.3);
}

// A request from outside while the search's own questions wait: the question stays
// unanswered and the turn ends as for a quit, with no move made, whatever was asked.
TEST_F(SearchInterruption, AQuitFromOutsideWhileItsQuestionsWaitEndsTheTurnUnmoved) {
  for (const char* question : {ACCEPT_QUESTION, ABORT_QUESTION}) {
    SCOPED_TRACE(question);
    SetUp();
    // As the main loop does: a request from outside is a confirmed quit.
    sys::BindQuitEvent([] { Game.QuitRequested = true; });
    const std::string key = question == ACCEPT_QUESTION ? ESC : "!";
    machine_.terminal.InjectWhen([this] { return probe_.progress.chosen.Valid > 0; }, key);
    machine_.terminal.WhenText(question, {VirtualTerminal::QuitSignal()});
    ASSERT_TRUE(Turn());
    EXPECT_TRUE(Game.StopSearch);
    EXPECT_EQ(Game.StopReason, STOP_QUIT);
    EXPECT_FALSE(Game.GameOver);
    EXPECT_TRUE(BoardUnchanged());
    EXPECT_EQ(Game.HistorySlot(), 0);
  }
}

}  // namespace
}  // namespace velmoran
