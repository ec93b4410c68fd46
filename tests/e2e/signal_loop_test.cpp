// The real program, run after run in one directory: random keys and clicks that open
// every dialog and wait (the quit window, the instructions, the draw, resign and abort
// questions, the search's questions, single steps, a mouse button held), then at a
// random moment SIGTERM, SIGHUP, Ctrl+C or the window closed. Every run must end within
// a few seconds, leave only files the game reads back whole and no new version of one,
// and a game it saved must be resumed by the next start.
//
// VELMORAN_SIGNAL_LOOP_RUNS sets the number of runs (a short count by default),
// VELMORAN_SIGNAL_LOOP_SEED the seed.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/game_state.h"
#include "rules/game_record.h"
#include "shell/data_file_layout.h"
#include "shell/program_state.h"
#include "shell/saved_game.h"
#include "support/game_terminal.h"

namespace velmoran {
namespace {

using testing::GameTerminal;

constexpr int DEFAULT_RUNS = 8;
constexpr unsigned DEFAULT_SEED = 20261223;
// The exit shows its closing notice for a second and a half, as after F1; the rest is
// room for a machine busy with other tests.
constexpr double SECONDS_TO_END = 10;

int EnvironmentNumber(const char* name, int fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

void Sleep(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

int NumbersIn(const std::string& text) {
  DataReader reader(text);
  int n = 0;
  for (double value = 0; reader.Double(value);) ++n;
  return n;
}

// Whether the process has ended (or is only waiting to be reaped), within `seconds`.
bool Ends(int pid, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (kill(pid, 0) != 0) return true;
    const std::string stat = testing::ReadWholeFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    if (close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z')
      return true;
    if (std::chrono::steady_clock::now() > until) return false;
    Sleep(0.05);
  }
}

enum class Ending { Terminate, HangUp, CtrlC, WindowClosed };
const char* const ENDING_NAMES[] = {"SIGTERM", "SIGHUP", "Ctrl+C", "window closed"};

struct Totals {
  int runs = 0;
  int resumed = 0;
  int saved = 0;
  int keys = 0;
  int endings[4] = {};
  double longest = 0;  // seconds from the request to the end
};

class SignalLoop {
 public:
  explicit SignalLoop(unsigned seed) : rng_(seed) {}

  // One run; failures are reported with `label`.
  void Run(GameTerminal& game, const std::string& label, Totals& totals) {
    SCOPED_TRACE(label);
    const bool had_saved = game.HasFile("VELMORAN.TMP");
    ResetProgramState();
    const bool saved_ok = had_saved && ReadSavedGameText(game.FileText("VELMORAN.TMP")).ok;
    const GameState saved = Game;
    ASSERT_TRUE(game.Start());
    const int pid = WaitForPid(game);
    ASSERT_GT(pid, 0);
    // Half the runs first check that the saved game comes back as it was left.
    if (saved_ok && Chance(0.5)) {
      ASSERT_TRUE(game.PassTitle()) << game.Screen();
      ASSERT_TRUE(game.Answer("WHITE HOME ROW AT BOTTOM", {"2"}, "DIFFICULTY LEVEL ("))
          << "a saved game asks no king question\n"
          << game.Screen();
      ASSERT_TRUE(game.Answer("DIFFICULTY LEVEL (", {"1"}, "PLAYER:")) << game.Screen();
      char header[64];
      std::snprintf(header, sizeof header, "ROUND:%5d  MOVE:%5d", saved.RoundNumber,
                    saved.MoveNumber);
      EXPECT_TRUE(game.WaitFor(header, 5)) << header << "\n" << game.Screen();
      ++totals.resumed;
    } else if (Chance(0.7)) {
      // Most runs get into a game, where the dialogs are.
      IntoTheGame(game);
    }
    totals.keys += RandomInput(game);
    const Ending ending = static_cast<Ending>(Pick(4));
    ++totals.endings[static_cast<int>(ending)];
    SCOPED_TRACE(std::string("ended by ") + ENDING_NAMES[static_cast<int>(ending)]);
    const auto asked = std::chrono::steady_clock::now();
    End(game, pid, ending);
    if (ending == Ending::WindowClosed) {
      EXPECT_TRUE(Ends(pid, SECONDS_TO_END)) << "the program stayed without its terminal";
    } else {
      const int status = game.ExitStatus(SECONDS_TO_END);
      EXPECT_EQ(status, 0) << game.Screen();
      if (status != -1) {
        EXPECT_TRUE(game.TerminalRestored()) << game.TerminalSettings();
      }
    }
    const double took =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
    EXPECT_LT(took, SECONDS_TO_END);
    totals.longest = std::max(totals.longest, took);
    // A program that did not end is ended, so that the next run meets no running game.
    if (!Ends(pid, 0)) {
      kill(pid, SIGKILL);
      Ends(pid, SECONDS_TO_END);
    }
    CheckFiles(game);
    totals.saved += game.HasFile("VELMORAN.TMP");
    ++totals.runs;
  }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  static int WaitForPid(const GameTerminal& game) {
    for (int i = 0; i < 100; ++i) {
      if (const int pid = game.GamePid(); pid > 0) return pid;
      Sleep(0.05);
    }
    return 0;
  }

  // Past the title and whatever set-up questions come, with random answers.
  void IntoTheGame(GameTerminal& game) {
    if (!game.PassTitle()) return;
    for (int i = 0; i < 4; ++i) {
      const std::string screen = game.Screen();
      if (screen.find("HOME ROW AT BOTTOM") != std::string::npos) {
        game.Pane().SendKeys({std::to_string(1 + Pick(2))});
      } else if (screen.find("PERMIT KING") != std::string::npos) {
        game.Pane().SendKeys({Chance(0.5) ? "y" : "n"});
      } else if (screen.find("DIFFICULTY LEVEL (") != std::string::npos) {
        game.Pane().SendKeys({std::to_string(1 + Pick(3))});
      } else if (screen.find("PLAYER:") != std::string::npos) {
        return;
      }
      Sleep(0.6);
    }
  }

  // Keys and clicks for a random time; the number sent.
  int RandomInput(GameTerminal& game) {
    static const std::vector<std::string> keys = {
        "Space", "Space", "Enter", "Escape", "Escape", "1",    "2",     "3",   "4",     "5",  "6",
        "7",     "8",     "9",     "0",      "y",      "y",    "n",     "n",   "d",     "r",  "q",
        "x",     "!",     "!",     "F1",     "F1",     "F2",   "F3",    "F4",  "F5",    "F5", "F6",
        "F7",    "F9",    "F10",   "Up",     "Down",   "Left", "Right", "C-d", "BSpace"};
    const double seconds = 0.2 + Pick(60) * 0.1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int sent = 0;
    while (std::chrono::steady_clock::now() < until && game.GamePid() > 0) {
      const int roll = Pick(100);
      if (roll < 80) {
        game.Pane().SendKeys({keys[static_cast<size_t>(Pick(static_cast<int>(keys.size())))]});
      } else if (roll < 92) {
        // A click on a board square (the pane speaks SGR mouse).
        const int row = 2 * (1 + Pick(9)) + 2;
        const int col = 5 * Pick(9) + 31;
        const std::string at = std::to_string(col) + ";" + std::to_string(row);
        game.Pane().SendLiteral("\x1b[<0;" + at + "M");
        if (Pick(4) != 0) game.Pane().SendLiteral("\x1b[<0;" + at + "m");
      } else {
        for (int i = 0; i < 4; ++i) game.Pane().SendKeys({std::to_string(1 + Pick(9))});
      }
      ++sent;
      Sleep(Pick(30) * 0.01);
    }
    return sent;
  }

  void End(GameTerminal& game, int pid, Ending ending) {
    switch (ending) {
      case Ending::Terminate:
        kill(pid, SIGTERM);
        return;
      case Ending::HangUp:
        kill(pid, SIGHUP);
        return;
      case Ending::CtrlC:
        game.Pane().SendKeys({"C-c"});
        return;
      case Ending::WindowClosed:
        game.CloseWindow();
        return;
    }
  }

  // Every file the game's own readers take whole; no new version of one left.
  static void CheckFiles(const GameTerminal& game) {
    for (const auto& entry : std::filesystem::directory_iterator(game.Directory())) {
      const std::string name = entry.path().filename();
      const std::string text = testing::ReadWholeFile(entry.path());
      if (name == "VELMORAN.SCR") {
        EXPECT_EQ(NumbersIn(text), 3) << text;
      } else if (name == "VELMORAN.SET") {
        EXPECT_EQ(NumbersIn(text), 8) << text;
      } else if (name == "VELMORAN.TMP") {
        ResetProgramState();
        const SavedGameRead read = ReadSavedGameText(text);
        EXPECT_TRUE(read.ok) << read.error;
      } else if (name == "VELMORAN.MOV") {
        const GameRecordRead read = ReadGameRecord(text);
        EXPECT_TRUE(read.ok) << read.error;
      } else if (name == "VELMORAN.REC") {
        const GameRecordsRead read = ReadGameRecords(text);
        EXPECT_TRUE(read.ok) << read.error;
      } else {
        ADD_FAILURE() << "a file the game does not keep: " << name;
      }
    }
  }

  std::mt19937 rng_;
};

TEST(SignalLoop, EveryRunEndsSoonAndLeavesWholeFiles) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  const int runs = EnvironmentNumber("VELMORAN_SIGNAL_LOOP_RUNS", DEFAULT_RUNS);
  const unsigned seed =
      static_cast<unsigned>(EnvironmentNumber("VELMORAN_SIGNAL_LOOP_SEED", DEFAULT_SEED));
  SignalLoop loop(seed);
  GameTerminal game;
  Totals totals;
  for (int run = 1; run <= runs && !::testing::Test::HasFatalFailure(); ++run) {
    loop.Run(game, "run " + std::to_string(run) + " of seed " + std::to_string(seed), totals);
  }
  std::printf(
      "signal loop: %d runs (seed %u), %d keys and clicks, %d endings by SIGTERM, %d by SIGHUP, "
      "%d by Ctrl+C, %d by a closed window; %d left a saved game, %d resumes checked; the "
      "longest exit took %.1f s\n",
      totals.runs, seed, totals.keys, totals.endings[0], totals.endings[1], totals.endings[2],
      totals.endings[3], totals.saved, totals.resumed, totals.longest);
  EXPECT_EQ(totals.runs, runs);
}

}  // namespace
}  // namespace velmoran
