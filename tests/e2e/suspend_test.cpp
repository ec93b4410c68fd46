// Ctrl+Z in the real program, as a terminal program's user expects it: the game stops as
// a job of the shell, the terminal is back in its normal state meanwhile, and after "fg"
// the game's screen is drawn again and the prompt takes keys as before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/game_terminal.h"

namespace velmoran {
namespace {

using testing::GameStart;
using testing::GameTerminal;

// A shell with job control around the program: when the program stops it notes the
// terminal's settings, says so, and puts the program back in the foreground after a key.
const std::string JOB_CONTROL = "set -m; ";
const std::string AFTER_A_STOP = "; echo \"STOPPED WITH $?\"; stty -g > \"$N/while\"; read x; fg";

struct PromptCase {
  const char* name;
  bool in_game;                            // the set-up questions answered first
  std::vector<std::string> keys_to_reach;  // then these, before Ctrl+Z
  const char* prompt;                      // shown when Ctrl+Z is pressed
  const char* next_key;                    // answers the prompt after "fg"
  const char* then;                        // shown after that answer
};

void PrintTo(const PromptCase& c, std::ostream* os) {
  *os << c.name;
}

class SuspendAtAPrompt : public ::testing::TestWithParam<PromptCase> {};

TEST_P(SuspendAtAPrompt, StopsTheJobAndComesBackDrawn) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  const PromptCase& c = GetParam();
  GameTerminal game;
  ASSERT_TRUE(game.Start(GameStart().Args({"S"}).Around(JOB_CONTROL, AFTER_A_STOP)));
  ASSERT_TRUE(game.PassTitle()) << game.Screen();
  if (c.in_game) {
    ASSERT_TRUE(game.AnswerSetup("2", "N", "1")) << game.Screen();
  }
  for (const std::string& key : c.keys_to_reach) game.Pane().SendKeys({key});
  ASSERT_TRUE(game.WaitFor(c.prompt)) << game.Screen();
  const int pid = game.GamePid();
  ASSERT_GT(pid, 0);

  game.Pane().SendKeys({"C-z"});
  // 148: stopped by SIGTSTP. The shell has the terminal, in its own settings.
  ASSERT_TRUE(game.WaitFor("STOPPED WITH 148", 10)) << game.Screen();
  EXPECT_EQ(game.Screen().find(c.prompt), std::string::npos) << game.Screen();
  const std::string stat = testing::ReadWholeFile("/proc/" + std::to_string(pid) + "/stat");
  EXPECT_NE(stat.find(") T "), std::string::npos) << stat;
  for (int i = 0; i < 50 && !std::filesystem::exists(game.NotesDirectory() / "1" / "while"); ++i) {
    ::usleep(100000);
  }
  EXPECT_EQ(testing::ReadWholeFile(game.NotesDirectory() / "1" / "while"),
            testing::ReadWholeFile(game.NotesDirectory() / "1" / "before"));

  game.Pane().SendKeys({"Enter"});
  ASSERT_TRUE(game.WaitFor(c.prompt)) << game.Screen();
  EXPECT_TRUE(game.WaitFor("F1=QUIT")) << "the whole screen is drawn again\n" << game.Screen();
  ASSERT_TRUE(game.Answer(c.prompt, {c.next_key}, c.then)) << game.Screen();
  ASSERT_TRUE(game.Answer("F1=QUIT", {"F1"}, "QUIT?")) << game.Screen();
  game.Pane().SendKeys({"y"});
  EXPECT_EQ(game.ExitStatus(), 0) << game.Screen();
  EXPECT_TRUE(game.TerminalRestored()) << game.TerminalSettings();
}

INSTANTIATE_TEST_SUITE_P(
    Prompts, SuspendAtAPrompt,
    ::testing::Values(PromptCase{"HomeRowQuestion",
                                 false,
                                 {},
                                 "WHITE HOME ROW AT BOTTOM",
                                 "2",
                                 "PERMIT KING TO ASSIST IN CAPTURES"},
                      PromptCase{"MovePrompt", true, {}, "YOUR MOVE?", "3", "YOUR MOVE? 3,"},
                      PromptCase{"QuitWindow", true, {"F1"}, "QUIT?", "n", "F1=QUIT"}),
    [](const ::testing::TestParamInfo<PromptCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmoran
