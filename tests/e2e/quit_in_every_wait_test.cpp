// The real program asked to end from outside (SIGTERM, SIGHUP, Ctrl+C, the window
// closed) while one of its dialogs or waits is open: it ends at once, as a confirmed
// quit, with the game saved at its turn boundary and the terminal given back. At the
// end of a game the result is counted first.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "core/game_state.h"
#include "shell/program_state.h"
#include "shell/saved_game.h"
#include "support/game_terminal.h"

namespace velmoran {
namespace {

using testing::GameStart;
using testing::GameTerminal;

void Sleep(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// Sends a signal to the program, or types Ctrl+C.
void Request(GameTerminal& game, int sig) {
  if (sig == SIGINT) {
    game.Pane().SendKeys({"C-c"});
    return;
  }
  const int pid = game.GamePid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, sig), 0);
}

// The saved game as the game's own reader takes it; MoveNumber -1 when it cannot.
GameState SavedGame(const GameTerminal& game) {
  ResetProgramState();
  if (!ReadSavedGameText(game.FileText("VELMORAN.TMP")).ok) Game.MoveNumber = -1;
  return Game;
}

struct OpenWait {
  const char* name;
  int signal;
  const char* level;
  // From WHITE's first "YOUR MOVE?" to the wait; false when it could not be reached.
  std::function<bool(GameTerminal&)> open;
  int saved_move;  // the move number of the turn boundary the game is saved at
};

void PrintTo(const OpenWait& w, std::ostream* os) {
  *os << w.name;
}

// During BLACK's search (the level makes it last): the key until `shows` appears.
bool DuringTheSearch(GameTerminal& game, const std::string& key, const std::string& shows) {
  return game.TypeMove("3531") && game.WaitFor("PLAYER: BLACK") &&
         game.Answer("PLAYER: BLACK", {key}, shows);
}

class EveryWaitInTheRealProgram : public ::testing::TestWithParam<OpenWait> {
 protected:
  void SetUp() override {
    if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_P(EveryWaitInTheRealProgram, EndsAtOnceAndSavesTheGame) {
  GameTerminal game;
  ASSERT_TRUE(game.StartGame({}, {.level = GetParam().level})) << game.Screen();
  ASSERT_TRUE(GetParam().open(game)) << game.Screen();
  Request(game, GetParam().signal);
  EXPECT_EQ(game.ExitStatus(15), 0) << game.Screen();
  EXPECT_TRUE(game.TerminalRestored()) << game.TerminalSettings();
  ASSERT_TRUE(game.HasFile("VELMORAN.TMP"));
  EXPECT_TRUE(game.HasFile("VELMORAN.SCR"));
  EXPECT_TRUE(game.HasFile("VELMORAN.SET"));
  const GameState saved = SavedGame(game);
  EXPECT_EQ(saved.MoveNumber, GetParam().saved_move);
  EXPECT_FALSE(saved.DrawCountdown);
}

INSTANTIATE_TEST_SUITE_P(
    Waits, EveryWaitInTheRealProgram,
    ::testing::Values(
        OpenWait{"instructions", SIGTERM, "1",
                 [](GameTerminal& g) {
                   return g.Answer("YOUR MOVE?", {"F5"}, "HIT SPACE BAR TO SCROLL");
                 },
                 1},
        OpenWait{"quit_window", SIGHUP, "1",
                 [](GameTerminal& g) { return g.Answer("YOUR MOVE?", {"F1"}, "QUIT?"); }, 1},
        OpenWait{
            "offer_a_draw", SIGINT, "1",
            [](GameTerminal& g) { return g.Answer("YOUR MOVE?", {"d"}, "OFFER A DRAW (Y/N)?"); },
            1},
        OpenWait{"resign", SIGTERM, "1",
                 [](GameTerminal& g) { return g.Answer("YOUR MOVE?", {"r"}, "RESIGN (Y/N)?"); }, 1},
        OpenWait{"accept_best_move", SIGHUP, "6",
                 [](GameTerminal& g) {
                   return DuringTheSearch(g, "Escape", "ACCEPT CURRENT BEST MOVE (Y/N)?");
                 },
                 2},
        OpenWait{"abort_question", SIGINT, "6",
                 [](GameTerminal& g) {
                   return DuringTheSearch(g, "!", "ABORT GAME AND START ANOTHER (Y/N)?");
                 },
                 2},
        // Ctrl+D in the quit window twice: the search display, then single steps.
        OpenWait{"single_step_search", SIGTERM, "1",
                 [](GameTerminal& g) {
                   for (int i = 0; i < 2; ++i) {
                     if (!g.Answer("YOUR MOVE?", {"F1"}, "QUIT?")) return false;
                     g.Pane().SendKeys({"C-d"});
                     if (!g.WaitForNo("QUIT?")) return false;
                   }
                   return g.TypeMove("3531") && g.WaitFor(" -> ");
                 },
                 2},
        // A left button pressed on a board square and held.
        OpenWait{"mouse_button_held", SIGHUP, "1",
                 [](GameTerminal& g) {
                   if (!g.WaitFor("YOUR MOVE?")) return false;
                   g.Pane().SendLiteral("\x1b[<0;31;8M");
                   Sleep(0.5);
                   return true;
                 },
                 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The window closed while a dialog waits: the program does not linger without its
// terminal, and the game is there at the next start.
TEST(EveryWaitInTheRealProgramWindowClosed, TheProgramEndsAndTheGameIsKept) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  for (const char* key : {"F5", "F1"}) {
    SCOPED_TRACE(key);
    GameTerminal game;
    ASSERT_TRUE(game.StartGame()) << game.Screen();
    ASSERT_TRUE(
        game.Answer("YOUR MOVE?", {key}, key == std::string("F5") ? "HIT SPACE BAR" : "QUIT?"));
    const int pid = game.GamePid();
    ASSERT_GT(pid, 0);
    game.CloseWindow();
    bool ended = false;
    for (int i = 0; i < 100 && !ended; ++i) {
      ended = kill(pid, 0) != 0;
      Sleep(0.05);
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(SavedGame(game).MoveNumber, 1);
  }
}

// A second request while the exit runs, and two Ctrl+C in one read, only hurry the exit:
// it still writes every file and ends in the ordinary way.
TEST(QuitRequestedTwice, OnlyHurriesTheExit) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  for (const char* how : {"two signals", "two Ctrl+C in one read"}) {
    SCOPED_TRACE(how);
    GameTerminal game;
    ASSERT_TRUE(game.StartGame()) << game.Screen();
    ASSERT_TRUE(game.WaitFor("YOUR MOVE?"));
    if (how == std::string("two signals")) {
      const int pid = game.GamePid();
      ASSERT_GT(pid, 0);
      ASSERT_EQ(kill(pid, SIGHUP), 0);
      ASSERT_EQ(kill(pid, SIGTERM), 0);
    } else {
      game.Pane().SendLiteral("\x03\x03");
    }
    EXPECT_EQ(game.ExitStatus(15), 0) << game.Screen();
    EXPECT_TRUE(game.TerminalRestored());
    EXPECT_EQ(SavedGame(game).MoveNumber, 1);
    EXPECT_EQ(game.FileText("VELMORAN.SCR"), " 0             0             0 \r\n");
    EXPECT_FALSE(game.FileText("VELMORAN.SET").empty());
  }
}

// A signal while the result of a finished game shows (the pause before the tally): the
// game is counted and its saved game deleted before the program ends, so the old saved
// game it was resumed from is not played again.
TEST(QuitWhileTheResultShows, CountsTheGameAndLeavesNoSavedGame) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  GameTerminal game;
  ASSERT_TRUE(game.StartGame()) << game.Screen();
  ASSERT_TRUE(game.Answer("YOUR MOVE?", {"F1"}, "QUIT?"));
  game.Pane().SendKeys({"y"});
  ASSERT_EQ(game.ExitStatus(), 0);
  ASSERT_TRUE(game.HasFile("VELMORAN.TMP"));

  // The resumed game is resigned, with the result held on the screen for five seconds.
  ASSERT_TRUE(game.StartGame({}, {.king = ""})) << game.Screen();
  for (int i = 0; i < 40; ++i) game.Pane().SendKeys({"Up"});
  ASSERT_TRUE(game.WaitFor("5.0")) << game.Screen();
  ASSERT_TRUE(game.Answer("YOUR MOVE?", {"r"}, "RESIGN (Y/N)?"));
  ASSERT_TRUE(game.Answer("RESIGN (Y/N)?", {"y"}, "ARE YOU SURE (Y/N)?"));
  ASSERT_TRUE(game.Answer("ARE YOU SURE (Y/N)?", {"y"}, "BLACK WINS GAME NUMBER 1"));
  const int pid = game.GamePid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  EXPECT_EQ(game.ExitStatus(15), 0) << game.Screen();
  EXPECT_TRUE(game.TerminalRestored());
  EXPECT_EQ(game.FileText("VELMORAN.SCR"), " 0             0             1 \r\n");
  EXPECT_FALSE(game.HasFile("VELMORAN.TMP"));
}

}  // namespace
}  // namespace velmoran
