// The real program fed input without end: `yes | velmoran` keeps a pipe full, and
// `velmoran < /dev/zero` gives NUL bytes for ever. The program reads in bounded steps,
// rests between reads, keeps a bounded keyboard buffer, and still ends when asked.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "support/game_terminal.h"

namespace velmoran {
namespace {

using testing::GameStart;
using testing::GameTerminal;

// User and system time of a process so far, in clock ticks.
long CpuTicks(int pid) {
  std::istringstream stat(testing::ReadWholeFile("/proc/" + std::to_string(pid) + "/stat"));
  std::string field;
  long user = 0;
  long system = 0;
  // The command name has no blanks here (velmoran); fields 14 and 15 are the times.
  for (int i = 1; i <= 15 && stat >> field; ++i) {
    if (i == 14) user = std::stol(field);
    if (i == 15) system = std::stol(field);
  }
  return user + system;
}

long ResidentKiB(int pid) {
  std::istringstream status(testing::ReadWholeFile("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

TEST(EndlessInput, APipeThatNeverEndsKeepsTheProgramAtRestAndSmall) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  GameTerminal game;
  ASSERT_TRUE(game.Start(GameStart().Around("yes | ")));
  int pid = 0;
  for (int i = 0; i < 100 && pid == 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pid = game.GamePid();
  }
  ASSERT_GT(pid, 0);
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const long before = CpuTicks(pid);
  std::this_thread::sleep_for(std::chrono::seconds(3));
  const long used = CpuTicks(pid) - before;
  const long ticks_per_second = sysconf(_SC_CLK_TCK);
  // A core kept busy would use three seconds' worth; a program at rest a small part.
  EXPECT_LT(used, ticks_per_second) << used << " ticks in 3 s";
  EXPECT_LT(ResidentKiB(pid), 64 * 1024);
  // Asked to end, it ends in the ordinary way.
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  EXPECT_EQ(game.ExitStatus(15), 0) << game.Screen();
  EXPECT_TRUE(game.TerminalRestored());
}

// /dev/zero cannot say how much is waiting: that input is taken as gone, and the
// program ends as when its terminal goes away.
TEST(EndlessInput, NulBytesForEverEndTheProgramInTheOrdinaryWay) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  GameTerminal game;
  ASSERT_TRUE(game.Start(GameStart().Around("", " < /dev/zero")));
  EXPECT_EQ(game.ExitStatus(10), 0) << game.Screen();
  EXPECT_TRUE(game.TerminalRestored());
}

}  // namespace
}  // namespace velmoran
