// Two games in one directory would resume the same saved game and write over each
// other's tallies. The second start says so on the terminal and ends without touching
// any file; the lock goes with the first game, however that one ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/game_terminal.h"

namespace velmoran {
namespace {

using testing::GameStart;
using testing::GameTerminal;

// Every file of a directory with its bytes and its modification time.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const auto stamp = std::filesystem::last_write_time(entry.path()).time_since_epoch().count();
    files[entry.path().filename()] =
        testing::ReadWholeFile(entry.path()) + "@" + std::to_string(stamp);
  }
  return files;
}

const std::string IN_USE = "another velmoran game is running in this directory";

TEST(OneGamePerDirectory, ASecondStartSaysSoAndTouchesNothing) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  GameTerminal first;
  ASSERT_TRUE(first.StartGame()) << first.Screen();
  ASSERT_TRUE(first.Answer("YOUR MOVE?", {"F1"}, "QUIT?"));
  first.Pane().SendKeys({"y"});
  ASSERT_EQ(first.ExitStatus(), 0);
  ASSERT_TRUE(first.HasFile("VELMORAN.TMP"));
  // The saved game is resumed by one game only.
  ASSERT_TRUE(first.Start());
  ASSERT_TRUE(first.PassTitle());
  ASSERT_TRUE(first.WaitFor("WHITE HOME ROW AT BOTTOM"));
  const auto files = Snapshot(first.Directory());

  GameTerminal second;
  // The pane stays a while after the program, before tmux's own notice that it ended
  // scrolls the first line away.
  ASSERT_TRUE(
      second.Start(GameStart().In(first.Directory()).Around("", "; S=$?; sleep 3; (exit $S)")));
  EXPECT_TRUE(second.WaitFor(IN_USE, 5)) << second.Screen();
  EXPECT_EQ(second.ExitStatus(8), 1);
  EXPECT_TRUE(second.TerminalRestored());
  EXPECT_EQ(Snapshot(first.Directory()), files);

  // The first plays on, and once it has ended a new start is a game again.
  ASSERT_TRUE(first.Answer("WHITE HOME ROW AT BOTTOM", {"2"}, "DIFFICULTY LEVEL ("));
  ASSERT_TRUE(first.Answer("DIFFICULTY LEVEL (", {"1"}, "YOUR MOVE?"));
  ASSERT_TRUE(first.Answer("YOUR MOVE?", {"F1"}, "QUIT?"));
  first.Pane().SendKeys({"y"});
  ASSERT_EQ(first.ExitStatus(), 0);
  ASSERT_TRUE(second.Start(GameStart().In(first.Directory())));
  EXPECT_TRUE(second.PassTitle()) << second.Screen();
}

// A directory that may be written and entered but not read (mode 0333) cannot be opened
// for the flock; the lock is still had, and a second start there is refused as anywhere.
TEST(OneGamePerDirectory, ADirectoryThatCannotBeReadIsLockedToo) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  GameTerminal first;
  // Permissions bind only a user without root's override: both games run as nobody.
  ASSERT_TRUE(first.StartGame(GameStart().AsNobody().Around("chmod 333 . && "))) << first.Screen();

  GameTerminal second;
  ASSERT_TRUE(second.Start(
      GameStart().AsNobody().In(first.Directory()).Around("", "; S=$?; sleep 3; (exit $S)")));
  EXPECT_TRUE(second.WaitFor(IN_USE, 5)) << second.Screen();
  EXPECT_EQ(second.ExitStatus(8), 1);

  ASSERT_TRUE(first.Answer("YOUR MOVE?", {"F1"}, "QUIT?"));
  first.Pane().SendKeys({"y"});
  EXPECT_EQ(first.ExitStatus(), 0);
}

// A game killed outright (SIGKILL leaves no time for anything) holds no lock.
TEST(OneGamePerDirectory, ACrashReleasesTheDirectory) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  GameTerminal first;
  ASSERT_TRUE(first.Start());
  ASSERT_TRUE(first.WaitFor("PRESS SPACE BAR TO BEGIN-"));
  const int pid = first.GamePid();
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  ASSERT_NE(first.ExitStatus(), -1);
  GameTerminal second;
  ASSERT_TRUE(second.Start(GameStart().In(first.Directory())));
  EXPECT_TRUE(second.PassTitle()) << second.Screen();
}

}  // namespace
}  // namespace velmoran
