// The outside world ending the program: the terminal window closed (SIGHUP), a shutdown
// (SIGTERM) and Ctrl+C all act as a confirmed quit. A game in progress is saved at a
// turn boundary and resumed at the next start; the program ends with status 0 and gives
// the terminal back as it found it.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "support/game_terminal.h"

namespace velmoran {
namespace {

using testing::GameTerminal;

const std::string HOME_PROMPT = "WHITE HOME ROW AT BOTTOM (1) OR TOP (2) OF SCREEN?";
const std::string LEVEL_PROMPT = "DIFFICULTY LEVEL (";

struct Ending {
  const char* name;
  int signal;       // sent to the program, or 0
  const char* key;  // typed instead
};

void PrintTo(const Ending& e, std::ostream* os) {
  *os << e.name;
}

class OutsideQuit : public ::testing::TestWithParam<Ending> {
 protected:
  void SetUp() override {
    if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    game = std::make_unique<GameTerminal>();
  }

  void StartAndPass() {
    ASSERT_TRUE(game->Start());
    ASSERT_TRUE(game->PassTitle()) << game->Screen();
  }

  void End(const Ending& ending) {
    if (ending.signal != 0) {
      const int pid = game->GamePid();
      ASSERT_GT(pid, 0);
      ASSERT_EQ(kill(pid, ending.signal), 0);
    } else {
      game->Pane().SendKeys({ending.key});
    }
  }

  std::unique_ptr<GameTerminal> game;
};

TEST_P(OutsideQuit, DuringAGameSavesItForTheNextStart) {
  ASSERT_TRUE(game->StartGame()) << game->Screen();
  ASSERT_TRUE(game->TypeMove("3531")) << game->Screen();
  ASSERT_TRUE(game->WaitFor("ROUND:    2  MOVE:    3  PLAYER: WHITE")) << game->Screen();
  ASSERT_TRUE(game->WaitFor("YOUR MOVE?"));
  const std::string header = game->Line(1).substr(0, 50);
  const std::string board = game->BoardPicture();

  End(GetParam());
  EXPECT_EQ(game->ExitStatus(), 0) << game->Screen();
  EXPECT_TRUE(game->TerminalRestored());
  ASSERT_TRUE(game->HasFile("VELMORAN.TMP"));
  EXPECT_TRUE(game->HasFile("VELMORAN.SCR"));
  EXPECT_TRUE(game->HasFile("VELMORAN.SET"));

  ASSERT_TRUE(game->StartGame({}, {.king = ""})) << game->Screen();
  EXPECT_EQ(game->Line(1).substr(0, 50), header);
  EXPECT_EQ(game->BoardPicture(), board);
}

// With no game running (the set-up questions of a new game) the program ends at once
// and leaves no saved game.
TEST_P(OutsideQuit, BeforeTheGameEndsAtOnceWithoutASavedGame) {
  StartAndPass();
  ASSERT_TRUE(game->WaitFor(HOME_PROMPT));
  End(GetParam());
  EXPECT_EQ(game->ExitStatus(), 0) << game->Screen();
  EXPECT_TRUE(game->TerminalRestored());
  EXPECT_FALSE(game->HasFile("VELMORAN.TMP"));
  EXPECT_EQ(game->FileText("VELMORAN.SCR"), " 0             0             0 \r\n");
}

// A resumed game is not running yet while its questions are asked: ending then leaves
// the saved game as it was, and the start after resumes it once more.
TEST_P(OutsideQuit, DuringTheQuestionsOfAResumedGameKeepsItSaved) {
  ASSERT_TRUE(game->StartGame()) << game->Screen();
  ASSERT_TRUE(game->TypeMove("3531")) << game->Screen();
  ASSERT_TRUE(game->WaitFor("ROUND:    2  MOVE:    3  PLAYER: WHITE")) << game->Screen();
  ASSERT_TRUE(game->Answer("F1=QUIT", {"F1"}, "QUIT?")) << game->Screen();
  game->Pane().SendKeys({"y"});
  ASSERT_EQ(game->ExitStatus(), 0) << game->Screen();
  const std::string saved = game->FileText("VELMORAN.TMP");
  ASSERT_FALSE(saved.empty());

  StartAndPass();
  ASSERT_TRUE(game->WaitFor(HOME_PROMPT));
  End(GetParam());
  EXPECT_EQ(game->ExitStatus(), 0) << game->Screen();
  EXPECT_TRUE(game->TerminalRestored());
  EXPECT_EQ(game->FileText("VELMORAN.TMP"), saved);

  ASSERT_TRUE(game->StartGame({}, {.king = ""})) << game->Screen();
  EXPECT_NE(game->Line(1).find("ROUND:    2  MOVE:    3  PLAYER: WHITE"), std::string::npos);
}

// At the title screen nothing has been loaded yet: the program ends at once and leaves
// the files it found as they were.
TEST_P(OutsideQuit, AtTheTitleScreenEndsAtOnceAndTouchesNoFile) {
  const std::string scores = " 4             5             6 \r\n";
  {
    std::ofstream out(game->Directory() / "VELMORAN.SCR", std::ios::binary);
    out << scores;
  }
  ASSERT_TRUE(game->Start());
  ASSERT_TRUE(game->WaitFor("PRESS SPACE BAR TO BEGIN-")) << game->Screen();
  End(GetParam());
  EXPECT_EQ(game->ExitStatus(5), 0) << game->Screen();
  EXPECT_TRUE(game->TerminalRestored());
  EXPECT_EQ(game->FileText("VELMORAN.SCR"), scores);
  EXPECT_FALSE(game->HasFile("VELMORAN.SET"));
  EXPECT_FALSE(game->HasFile("VELMORAN.TMP"));
}

INSTANTIATE_TEST_SUITE_P(Endings, OutsideQuit,
                         ::testing::Values(Ending{"hangup", SIGHUP, nullptr},
                                           Ending{"terminate", SIGTERM, nullptr},
                                           // A soft CPU-time limit reached.
                                           Ending{"cpu_time_limit", SIGXCPU, nullptr},
                                           Ending{"ctrl_c", 0, "C-c"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A second signal while the first is still being handled only hurries the exit: the
// program still ends with status 0 and every file it writes is there and whole.
TEST(OutsideQuitTwice, LeavesOnlyWholeFiles) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  GameTerminal game;
  ASSERT_TRUE(game.StartGame()) << game.Screen();
  const int pid = game.GamePid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGHUP), 0);
  kill(pid, SIGTERM);
  EXPECT_EQ(game.ExitStatus(), 0);
  EXPECT_TRUE(game.TerminalRestored());
  const auto lines = [](const std::string& text) {
    int n = 0;
    for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) ++n;
    return n;
  };
  ASSERT_TRUE(game.HasFile("VELMORAN.TMP"));
  const std::string saved = game.FileText("VELMORAN.TMP");
  EXPECT_EQ(lines(saved), 27);
  EXPECT_EQ(saved.substr(saved.size() - 2), "\r\n");
  EXPECT_EQ(lines(game.FileText("VELMORAN.SCR")), 1);
  EXPECT_EQ(lines(game.FileText("VELMORAN.SET")), 2);
}

// Whether a process ends within `seconds`.
bool Ends(int pid, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (kill(pid, 0) != 0) return true;
    // Ended but not yet reaped by whoever inherited it.
    const std::string stat = testing::ReadWholeFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z') {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// The window closed for real: the terminal is gone, not only signalled. The program does
// not linger, at the title screen or in a game, and the game is there at the next start.
TEST(WindowClosed, TheProgramEndsAndTheGameIsKept) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  GameTerminal game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.WaitFor("PRESS SPACE BAR TO BEGIN-"));
  int pid = game.GamePid();
  ASSERT_GT(pid, 0);
  game.CloseWindow();
  EXPECT_TRUE(Ends(pid, 5)) << "the program stayed at the title screen";

  ASSERT_TRUE(game.StartGame()) << game.Screen();
  ASSERT_TRUE(game.TypeMove("3531")) << game.Screen();
  ASSERT_TRUE(game.WaitFor("ROUND:    2  MOVE:    3  PLAYER: WHITE")) << game.Screen();
  ASSERT_TRUE(game.WaitFor("YOUR MOVE?"));
  pid = game.GamePid();
  ASSERT_GT(pid, 0);
  game.CloseWindow();
  EXPECT_TRUE(Ends(pid, 10)) << "the program stayed in the game";
  EXPECT_TRUE(game.HasFile("VELMORAN.TMP"));

  ASSERT_TRUE(game.StartGame({}, {.king = ""})) << game.Screen();
  EXPECT_NE(game.Line(1).find("ROUND:    2  MOVE:    3  PLAYER: WHITE"), std::string::npos);
}

// Signals a game lives through (a stray SIGUSR1, an alarm, a closed pipe, a file-size
// limit's signal): the game goes on as if nothing came, and ends as usual.
TEST(HarmlessSignals, TheGameGoesOn) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  GameTerminal game;
  ASSERT_TRUE(game.StartGame()) << game.Screen();
  const int pid = game.GamePid();
  ASSERT_GT(pid, 0);
  for (int sig : {SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXFSZ}) {
    ASSERT_EQ(kill(pid, sig), 0) << sig;
  }
  ASSERT_TRUE(game.TypeMove("3531")) << game.Screen();
  ASSERT_TRUE(game.WaitFor("ROUND:    2  MOVE:    3  PLAYER: WHITE")) << game.Screen();
  ASSERT_TRUE(game.Answer("F1=QUIT", {"F1"}, "QUIT?"));
  game.Pane().SendKeys({"y"});
  EXPECT_EQ(game.ExitStatus(), 0) << game.Screen();
  EXPECT_TRUE(game.TerminalRestored());
  EXPECT_TRUE(game.HasFile("VELMORAN.TMP"));
}

// Under a soft CPU-time limit the game thinks only on its own turn (no pondering spends
// the limit while a person considers a move), and the limit reached is a quit: the game
// is saved and the program ends with status 0.
TEST(CpuTimeLimit, NoPonderingAndTheLimitReachedSavesTheGame) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  GameTerminal game;
  ASSERT_TRUE(game.StartGame(testing::GameStart().Around("ulimit -S -t 2; "), {.level = "7"}))
      << game.Screen();
  // Four seconds at the prompt: pondering would have spent the two seconds by then.
  std::this_thread::sleep_for(std::chrono::seconds(4));
  ASSERT_EQ(game.ExitStatus(0.1), -1) << "the game ended at the prompt";
  ASSERT_TRUE(game.TypeMove("3531")) << game.Screen();
  // The computer's search at level 7 reaches the limit.
  EXPECT_EQ(game.ExitStatus(30), 0) << game.Screen();
  EXPECT_TRUE(game.TerminalRestored());
  EXPECT_TRUE(game.HasFile("VELMORAN.TMP"));
}

// A signal that must end the process (a profiling timer's here) still gives the terminal
// back first, whether the game's output goes to the terminal or elsewhere.
TEST(FatalSignals, GiveTheTerminalBackFirst) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  for (const char* after : {"", " > screen.out"}) {
    SCOPED_TRACE(after);
    GameTerminal game;
    ASSERT_TRUE(game.Start(testing::GameStart().Around("", after)));
    int pid = 0;
    for (int i = 0; i < 100 && pid == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      pid = game.GamePid();
    }
    ASSERT_GT(pid, 0);
    // Past the start-up, the terminal taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_EQ(kill(pid, SIGPROF), 0);
    EXPECT_EQ(game.ExitStatus(), 128 + SIGPROF);
    EXPECT_TRUE(game.TerminalRestored()) << game.TerminalSettings();
  }
}

}  // namespace
}  // namespace velmoran
