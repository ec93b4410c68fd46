// The computer's turn inside the game's turn routine: what each way of stopping its
// search leads to.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/key_codes.h"
#include "rules/history.h"
#include "search/search_state.h"
#include "shell/main_loop.h"
#include "shell/program_state.h"
#include "support/display_setup.h"
#include "support/search_scenario.h"

namespace velmoran {
namespace {

const std::string ESC(1, KEY_ESC);

bool ScreenShows(std::string_view text) {
  for (int row = 1; row <= TextScreen::ROWS; ++row) {
    if (sys::Screen().RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}
// The count is written at the search's first look at the keyboard, as it tries its first
// move; the best move only once an iteration past the first has searched a root move.
bool SearchLookedAtTheKeys() {
  return ScreenShows("EVALS:") && !ScreenShows("BEST MOVE (");
}
bool BestMoveShown() {
  return ScreenShows("BEST MOVE (");
}

class ComputerTurnInTheGame : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    Search = SearchState{};  // a search of an earlier test leaves its depth behind
    testing::UseDisplay(true);
    machine_.Install();
    machine_.clock.ticking = true;
    NewGamePosition();
    Game.SideToMove = BLACK;
    Game.PlayerType = {0, 1, 2};
    Game.Level = 2;
    Game.MinThinkTime = 0.1f;
    ClearHistory(Game.History, Game.Rows, Game.Cols);
    SeedRandom(8);
  }

  size_t Tones(double hz) const {
    const auto all = machine_.speaker.Frequencies();
    return static_cast<size_t>(std::count(all.begin(), all.end(), hz));
  }

  testing::SearchRig machine_;
};

TEST_F(ComputerTurnInTheGame, EscBeforeAnyMoveStartsTheTurnAgainWithANewSearch) {
  machine_.terminal.InjectWhen(SearchLookedAtTheKeys, ESC);
  PlayTurn();
  EXPECT_EQ(Tones(1666), 1u);
  EXPECT_EQ(Game.HistorySlot(), 1);  // the second search's move was played
  EXPECT_FALSE(Game.StopSearch);
  EXPECT_FALSE(Game.GameOver);
}

TEST_F(ComputerTurnInTheGame, EscAnsweredNoStartsTheTurnAgain) {
  machine_.terminal.InjectWhen(BestMoveShown, ESC);
  machine_.terminal.WhenText("ACCEPT CURRENT BEST MOVE (Y/N)? ", VirtualTerminal::Keys("N"));
  PlayTurn();
  EXPECT_EQ(Tones(1900), 1u);
  EXPECT_EQ(Tones(1666), 1u);
  EXPECT_EQ(Game.HistorySlot(), 1);
  EXPECT_FALSE(Game.GameOver);
}

TEST_F(ComputerTurnInTheGame, AbortAnsweredYesEndsTheGameWithoutAWinner) {
  machine_.terminal.InjectWhen(BestMoveShown, "!");
  machine_.terminal.WhenText("ABORT GAME AND START ANOTHER (Y/N)? ", VirtualTerminal::Keys("Y"));
  PlayTurn();
  EXPECT_TRUE(Game.GameOver);
  EXPECT_EQ(Game.Winner, 0);
  EXPECT_EQ(Game.HistorySlot(), 0);
}

TEST_F(ComputerTurnInTheGame, AQuitRequestDuringTheSearchEndsTheTurnForTheExit) {
  sys::BindCommandKey(CommandKey::F1, [] { Game.QuitRequested = true; });
  sys::SetCommandKey(CommandKey::F1, sys::KeyState::Enabled);
  machine_.terminal.InjectWhen(BestMoveShown, FunctionKey(1));
  PlayTurn();
  EXPECT_TRUE(Game.QuitFromTurn);
  EXPECT_EQ(Game.HistorySlot(), 0);
}

// The best line beside the board is the thinking turn's: it goes when the turn ends.
TEST_F(ComputerTurnInTheGame, TheBestLineBesideTheBoardIsClearedWhenTheTurnEnds) {
  Game.Level = 3;  // items 1 to 3: item 2 on line 19, item 3 on line 18, from column 12
  machine_.clock.ticking = false;
  Game.MinThinkTime = 1.0f;
  sys::Screen().Locate(18, 22);
  sys::Screen().Print("  2951");  // BLACK's score beside the board
  bool shown_while_waiting = false;
  machine_.terminal.When(
      [&](const TextScreen& s) {
        shown_while_waiting = s.RowText(19).substr(11, 10).find("->") != std::string::npos &&
                              s.RowText(18).substr(11, 10).find("->") != std::string::npos;
        return shown_while_waiting;
      },
      {});
  PlayTurn();
  EXPECT_TRUE(shown_while_waiting);
  EXPECT_EQ(Game.HistorySlot(), 1);
  for (int line = 12; line <= 19; ++line) {
    EXPECT_EQ(sys::Screen().RowText(line).substr(11, 10), std::string(10, ' ')) << line;
  }
  EXPECT_EQ(sys::Screen().RowText(18).substr(21, 6), "  2951") << "BLACK's score stays";
}

}  // namespace
}  // namespace velmoran
