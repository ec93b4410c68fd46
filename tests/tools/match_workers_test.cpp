// velmoran-engine match when its processes are killed from outside: the workers never
// outlive the match, and a match that loses a worker still reports what was played.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/engine_tool.h"

namespace velmoran {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class MatchWorkers : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("velmoran_match_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override {
    for (pid_t p : started_)
      if (!Ended(p)) kill(p, SIGKILL);
    fs::remove_all(dir_);
  }

  // The tool with `args`, its output in dir/out.txt and dir/err.txt.
  pid_t Start(const std::vector<std::string>& args) {
    const pid_t pid = fork();
    if (pid == 0) {
      const int out = open((dir_ / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = open((dir_ / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, 1);
      dup2(err, 2);
      std::vector<std::string> words = {VELMORAN_ENGINE_BINARY};
      words.insert(words.end(), args.begin(), args.end());
      std::vector<char*> argv;
      for (std::string& w : words) argv.push_back(w.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    started_.push_back(pid);
    return pid;
  }

  // The worker processes of `pid`, once it has `count` of them (within ten seconds);
  // killed at the end of the test, should they have outlived it.
  std::vector<pid_t> Children(pid_t pid, size_t count) {
    std::vector<pid_t> found;
    for (auto until = std::chrono::steady_clock::now() + 10s;
         std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(10ms)) {
      std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) +
                       "/children");
      found.clear();
      for (pid_t child; in >> child;) found.push_back(child);
      if (found.size() >= count) break;
    }
    started_.insert(started_.end(), found.begin(), found.end());
    return found;
  }

  // True once the process is gone or a zombie nobody has reaped yet.
  static bool Ended(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return true;
    const size_t close = stat.rfind(')');
    return close == std::string::npos || stat.size() < close + 3 || stat[close + 2] == 'Z' ||
           stat[close + 2] == 'X';
  }

  // Waits for the match and forgets it, so that its number is never signalled again.
  pid_t Reap(pid_t pid, int& status) {
    const pid_t reaped = waitpid(pid, &status, 0);
    std::erase(started_, pid);
    return reaped;
  }

  std::string Read(const char* name) const { return testing::ReadAll(dir_ / name); }

  fs::path dir_;
  std::vector<pid_t> started_;
};

TEST_F(MatchWorkers, TheWorkersEndWithTheMatchProcessAlone) {
  const pid_t match = Start({"match", "--levels", "7,7", "--games", "40", "--threads", "2"});
  const std::vector<pid_t> workers = Children(match, 2);
  ASSERT_EQ(workers.size(), 2u);
  ASSERT_EQ(kill(match, SIGTERM), 0);  // the match alone, not its process group
  int status = 0;
  ASSERT_EQ(Reap(match, status), match);
  EXPECT_TRUE(WIFSIGNALED(status));
  for (pid_t w : workers) {
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (!Ended(w) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(Ended(w)) << "worker " << w << " still runs";
  }
}

// One worker killed: the games that finished are printed with their table, one line
// names the game that failed and why, and the status says the match is not whole.
TEST_F(MatchWorkers, AKilledWorkerLeavesTheFinishedGamesReported) {
  const pid_t match =
      Start({"match", "--levels", "2,2", "--games", "60", "--threads", "2", "--progress"});
  const std::vector<pid_t> workers = Children(match, 2);
  ASSERT_EQ(workers.size(), 2u);
  for (auto until = std::chrono::steady_clock::now() + 10s;
       Read("err.txt").find("(1 of 60)") == std::string::npos &&
       std::chrono::steady_clock::now() < until;)
    std::this_thread::sleep_for(5ms);
  ASSERT_EQ(kill(workers[1], SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(Reap(match, status), match);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  const auto out = testing::Lines(Read("out.txt"));
  const auto err = testing::Lines(Read("err.txt"));
  ASSERT_FALSE(err.empty());
  const std::string& last = err.back();
  EXPECT_NE(last.find("failed (its worker was killed by signal 9 (Killed))"), std::string::npos)
      << last;
  int finished = 0;
  for (const std::string& line : out) finished += line.rfind("game ", 0) == 0;
  EXPECT_GE(finished, 30) << "the other worker's games at least";
  EXPECT_LT(finished, 60);
  EXPECT_NE(last.find(std::to_string(finished) + " of 60 games finished"), std::string::npos)
      << last;
  EXPECT_NE(Read("out.txt").find(", " + std::to_string(finished) + " of 60 games, seed 1"),
            std::string::npos);
}

// A worker that cannot write a record says so, and the other games are kept.
TEST_F(MatchWorkers, AWorkerThatCannotWriteARecordSaysWhichAndWhy) {
  fs::create_directories(dir_ / "records" / "game-0003.rec");
  const testing::ToolRun r =
      testing::RunEngine(dir_,
                         "match --levels 1,1 --games 6 --threads 2 --max-rounds 20 "
                         "--records " +
                             (dir_ / "records").string());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "velmoran-engine: match: game 3 failed (its record " +
                       (dir_ / "records" / "game-0003.rec").string() +
                       " is a directory); game 5 not played; 4 of 6 games finished\n");
  int finished = 0;
  for (const std::string& line : testing::Lines(r.out)) finished += line.rfind("game ", 0) == 0;
  EXPECT_EQ(finished, 4);
  for (int game : {1, 2, 4, 6})
    EXPECT_TRUE(
        fs::is_regular_file(dir_ / "records" / ("game-000" + std::to_string(game) + ".rec")));
}

}  // namespace
}  // namespace velmoran
