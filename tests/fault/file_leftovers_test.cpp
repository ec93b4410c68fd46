// The real program under a file-size limit and in a directory with a killed run's
// leftovers. A write that the limit stops is a failed write: the old file stays, no new
// version is left behind, and the game neither dies nor hangs. New versions that an
// earlier run left are cleared at the start and never get in the way of a save.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/game_terminal.h"

namespace velmoran {
namespace {

using testing::GameStart;
using testing::GameTerminal;

std::vector<std::string> Entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

void Write(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Starts, answers the questions, makes a move and quits in the middle of the game.
void PlayAndQuit(GameTerminal& game, const GameStart& start) {
  ASSERT_TRUE(game.Start(start));
  ASSERT_TRUE(game.PassTitle()) << game.Screen();
  ASSERT_TRUE(game.AnswerSetup("2", "N", "1")) << game.Screen();
  ASSERT_TRUE(game.TypeMove("3531")) << game.Screen();
  ASSERT_TRUE(game.WaitFor("ROUND:    2  MOVE:    3  PLAYER: WHITE")) << game.Screen();
  ASSERT_TRUE(game.Answer("F1=QUIT", {"F1"}, "QUIT?"));
  game.Pane().SendKeys({"y"});
}

TEST(FileSizeLimit, EveryWriteFailsCleanlyAndTheGameEndsAsUsual) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  GameTerminal game;
  const std::string scores = " 4             5             6 \r\n";
  Write(game.Directory() / "VELMORAN.SCR", scores);
  // No file may grow at all: every new version stops at its first byte. (The limit is
  // the program's alone: the shell around it still notes the exit status.)
  PlayAndQuit(game, GameStart().Around("(ulimit -f 0; exec ", ")"));
  EXPECT_EQ(game.ExitStatus(), 0) << game.Screen();
  EXPECT_TRUE(game.TerminalRestored());
  EXPECT_EQ(game.FileText("VELMORAN.SCR"), scores);
  EXPECT_EQ(Entries(game.Directory()), std::vector<std::string>{"VELMORAN.SCR"});
}

TEST(KilledRunLeftovers, AreClearedAndNeverBlockASave) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  GameTerminal game;
  // New versions as a killed run leaves them, under the names of this and earlier
  // versions of the game, and a file of the player's own that looks alike.
  for (const char* stale :
       {".VELMORAN.SCR.new.2", ".VELMORAN.TMP.new.2.0", ".VELMORAN.SET.new.77.3"}) {
    Write(game.Directory() / stale, "half");
  }
  Write(game.Directory() / ".notes.new.2", "mine");
  PlayAndQuit(game, GameStart());
  EXPECT_EQ(game.ExitStatus(), 0) << game.Screen();
  EXPECT_EQ(Entries(game.Directory()),
            (std::vector<std::string>{".notes.new.2", "VELMORAN.MOV", "VELMORAN.SCR",
                                      "VELMORAN.SET", "VELMORAN.TMP"}));
  EXPECT_EQ(game.FileText(".notes.new.2"), "mine");
}

}  // namespace
}  // namespace velmoran
