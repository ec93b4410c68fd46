// The lock that keeps a second game out of a directory: taken in a directory that may not
// be read as in any other, refused while another program holds either of its parts, and
// free again once its holder has gone.
#include "platform/real/directory_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "platform/real/game_directory.h"

namespace velmoran {
namespace {

namespace fs = std::filesystem;
using Outcome = DirectoryLock::Outcome;

// Runs `check` in a child process in `dir`, as "nobody" when the test runs as root (root
// reads every directory whatever its mode); true when it held.
bool InChild(const fs::path& dir, const std::function<bool()>& check) {
  const pid_t pid = fork();
  if (pid == 0) {
    const bool user = geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0);
    _exit(user && chdir(dir.c_str()) == 0 && check() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

Outcome TakeHere() {
  std::optional<DirectoryLock> lock;
  return DirectoryLock::Take(lock);
}

struct DirectoryMode {
  const char* name;
  fs::perms perms;
};

void PrintTo(const DirectoryMode& mode, std::ostream* os) {
  *os << mode.name;
}

class DirectoryLockTest : public ::testing::TestWithParam<DirectoryMode> {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/velmoran-lock-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::permissions(dir_, GetParam().perms);
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

// The holder takes the lock; a second program in the same directory is refused while the
// holder lives, and takes it once the holder has ended.
TEST_P(DirectoryLockTest, OneHolderAtATimeAndFreeOnceItHasGone) {
  const fs::path dir = dir_;
  EXPECT_TRUE(InChild(dir, [&] {
    std::optional<DirectoryLock> lock;
    if (DirectoryLock::Take(lock) != Outcome::Taken) return false;
    const bool second_refused = InChild(dir, [] { return TakeHere() == Outcome::HeldByAnother; });
    lock.reset();
    const bool free_again = InChild(dir, [] { return TakeHere() == Outcome::Taken; });
    return second_refused && free_again;
  }));
}

INSTANTIATE_TEST_SUITE_P(
    ReadableAndNot, DirectoryLockTest,
    ::testing::Values(DirectoryMode{"Readable", fs::perms::all},
                      // write and search only: the directory cannot be opened for reading
                      DirectoryMode{"Mode0333", fs::perms::owner_write | fs::perms::owner_exec |
                                                    fs::perms::group_write | fs::perms::group_exec |
                                                    fs::perms::others_write |
                                                    fs::perms::others_exec}),
    [](const ::testing::TestParamInfo<DirectoryMode>& info) {
      return std::string(info.param.name);
    });

// A program that holds only the flock of the directory (an earlier version of the game)
// keeps a new start out as well.
TEST(DirectoryLockFlock, HeldByAnotherProgramRefusesTheStart) {
  char pattern[] = "/tmp/velmoran-lock-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  fs::permissions(dir, fs::perms::all);
  EXPECT_TRUE(InChild(dir, [] { return TakeHere() == Outcome::HeldByAnother; }));
  close(fd);
  EXPECT_TRUE(InChild(dir, [] { return TakeHere() == Outcome::Taken; }));
  fs::remove_all(dir);
}

// What a start does with each outcome of the lock: a killed run's new version of a file
// goes only under the lock; without one it may be another game's being written, so it
// stays, and the start says once that two games may share the directory.
TEST(EnterGameDirectory, ClearsLeftoversOnlyUnderTheLockAndSaysWhenThereIsNone) {
  struct Case {
    Outcome outcome;
    bool goes_on;
    bool leftover_removed;
    const char* notice;  // the start of what it says, "" for nothing
  };
  const Case cases[] = {
      {Outcome::Taken, true, true, ""},
      {Outcome::NotSupported, true, false, "velmoran: this directory cannot be locked, so a"},
      {Outcome::HeldByAnother, false, false, "velmoran: another velmoran game is running"},
  };
  for (const Case& c : cases) {
    char pattern[] = "/tmp/velmoran-lock-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    std::ofstream(dir / ".VELMORAN.SCR.new.2.0") << "half";
    static Outcome outcome;
    outcome = c.outcome;
    std::FILE* notices = std::tmpfile();
    std::optional<DirectoryLock> lock;
    const bool goes_on =
        EnterGameDirectory(lock, notices, [](std::optional<DirectoryLock>&) { return outcome; });
    std::rewind(notices);
    char said[512] = {};
    const size_t n = std::fread(said, 1, sizeof said - 1, notices);
    std::fclose(notices);
    const std::string text(said, n);
    EXPECT_EQ(goes_on, c.goes_on) << text;
    EXPECT_EQ(!fs::exists(dir / ".VELMORAN.SCR.new.2.0"), c.leftover_removed) << text;
    EXPECT_TRUE(text.starts_with(c.notice)) << text;
    EXPECT_EQ(text.empty(), std::string(c.notice).empty()) << text;
    EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 2) << text;
    fs::current_path(before);
    fs::remove_all(dir);
  }
}

}  // namespace
}  // namespace velmoran
