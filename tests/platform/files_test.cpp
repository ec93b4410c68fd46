// The real file store: whole-file replacement that never leaves a broken file, reads
// that fail cleanly, and the installed copies.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/real/disk_files.h"

namespace velmoran {
namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each test works in a directory of its own, made the current one.
class DiskFileStore : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/velmoran-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    chmod(dir_.c_str(), 0700);
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Runs `check` as a user whom the file modes bind: root ignores them, so as root it
  // runs in a child process that has become "nobody".
  bool AsOrdinaryUser(const std::function<bool()>& check) {
    if (geteuid() != 0) return check();
    const pid_t pid = fork();
    if (pid == 0) {
      const bool ok =
          setgid(65534) == 0 && setuid(65534) == 0 && chdir(dir_.c_str()) == 0 && check();
      _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  fs::path dir_, old_;
  DiskFiles files_{std::vector<std::string>{}};
};

TEST_F(DiskFileStore, WriteReplacesWholeAndReadsBack) {
  ASSERT_TRUE(files_.Write("VELMORAN.SCR", "old contents\r\n"));
  ASSERT_TRUE(files_.Write("VELMORAN.SCR", "new\r\n"));
  EXPECT_EQ(files_.Read("VELMORAN.SCR", 1000), "new\r\n");
  EXPECT_EQ(Slurp(dir_ / "VELMORAN.SCR"), "new\r\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"VELMORAN.SCR"});  // no temporary left
  EXPECT_TRUE(files_.Exists("VELMORAN.SCR"));
}

TEST_F(DiskFileStore, ReadStopsAtTheCapAndMissingFilesFail) {
  ASSERT_TRUE(files_.Write("BIG", std::string(5000, 'x')));
  EXPECT_EQ(files_.Read("BIG", 100)->size(), 100u);
  EXPECT_EQ(files_.Read("BIG", 1 << 20)->size(), 5000u);
  EXPECT_FALSE(files_.Read("MISSING", 100).has_value());
  EXPECT_FALSE(files_.Exists("MISSING"));
  ASSERT_TRUE(files_.Write("EMPTY", ""));
  EXPECT_EQ(files_.Read("EMPTY", 100), "");
}

// A failed write leaves the old file byte for byte.
TEST_F(DiskFileStore, WriteInAReadOnlyDirectoryFailsAndKeepsTheOldFile) {
  const std::string old = std::string("1 2 3\r\n\0binary\xff", 15);
  ASSERT_TRUE(files_.Write("VELMORAN.SET", old));
  ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
  EXPECT_TRUE(AsOrdinaryUser([&] {
    DiskFiles files{std::vector<std::string>{}};
    return !files.Write("VELMORAN.SET", "replacement") && !files.Remove("VELMORAN.SET") &&
           !files.Write("VELMORAN.NEW", "x") && files.Read("VELMORAN.SET", 100) == old;
  }));
  EXPECT_EQ(Slurp(dir_ / "VELMORAN.SET"), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"VELMORAN.SET"});
}

// What could not be written is told once at the end, in one line with the directory and
// the reason; a later write that holds takes its file off the list, and a removal of a
// file that is not there is no failure.
TEST_F(DiskFileStore, FailedWritesAreToldInOneLineUntilAWriteHolds) {
  ASSERT_TRUE(files_.Write("VELMORAN.SET", "old"));
  EXPECT_EQ(files_.FailureReport(), "");
  ASSERT_EQ(chmod(dir_.c_str(), 0555), 0);
  const std::string dir = fs::canonical(dir_).string();
  EXPECT_TRUE(AsOrdinaryUser([&] {
    DiskFiles files{std::vector<std::string>{}};
    files.Remove("VELMORAN.TMP");
    if (files.FailureReport() != "") return false;
    files.Write("VELMORAN.TMP", "game");
    files.Write("VELMORAN.SCR", "scores");
    files.Write("VELMORAN.SET", "settings");
    files.Remove("VELMORAN.SET");
    return files.FailureReport() ==
           "velmoran: could not write VELMORAN.TMP and VELMORAN.SCR in " + dir +
               ": Permission denied; could not remove VELMORAN.SET: Permission denied";
  }));
  fs::permissions(dir_, fs::perms::owner_all);
  DiskFiles files{std::vector<std::string>{}};
  fs::create_directory(dir_ / "VELMORAN.SCR");
  EXPECT_FALSE(files.Write("VELMORAN.SCR", "scores"));
  EXPECT_NE(files.FailureReport().find("could not write VELMORAN.SCR in"), std::string::npos);
  fs::remove(dir_ / "VELMORAN.SCR");
  EXPECT_TRUE(files.Write("VELMORAN.SCR", "scores"));
  EXPECT_EQ(files.FailureReport(), "");
}

// A directory deleted while the game runs is named as such, not as a missing file.
TEST_F(DiskFileStore, AWriteIntoADeletedDirectorySaysTheDirectoryIsGone) {
  DiskFiles files{std::vector<std::string>{}};
  const std::string dir = fs::canonical(dir_).string();
  fs::remove_all(dir_);
  EXPECT_FALSE(files.Write("VELMORAN.SCR", "scores"));
  EXPECT_EQ(files.FailureReport(), "velmoran: could not write VELMORAN.SCR in " + dir +
                                       ": the directory has been deleted");
  fs::create_directory(dir_);  // for TearDown
}

// The same with a full disk or any other failure before the rename: here a directory
// stands where the temporary file would go, so the write must fail.
// A file-size limit (ulimit -f, a container's quota) stops the write part way: the write
// fails, the old file stays and the new version is gone. The limit's signal (SIGXFSZ)
// is ignored by the game, as here, or it would end the process inside the save.
TEST_F(DiskFileStore, FailedWriteLeavesTheOldFileAndNoTemporary) {
  ASSERT_TRUE(files_.Write("VELMORAN.TMP", "saved game"));
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{16, 16};
    const bool failed = setrlimit(RLIMIT_FSIZE, &limit) == 0 &&
                        !files_.Write("VELMORAN.TMP", std::string(4096, 'x'));
    _exit(failed ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(Slurp(dir_ / "VELMORAN.TMP"), "saved game");
  EXPECT_EQ(Entries(), std::vector<std::string>{"VELMORAN.TMP"});
}

// A new version left by a killed run, under the very name this process would use (its
// process id came round again, as it does in containers), never blocks a save; what a
// start finds of such leftovers is cleared, and nothing else.
TEST_F(DiskFileStore, LeftoversOfAKilledRunNeverBlockASave) {
  const std::string pid = std::to_string(getpid());
  for (const std::string& stale : {".VELMORAN.SCR.new." + pid, ".VELMORAN.SCR.new." + pid + ".0",
                                   ".VELMORAN.SCR.new." + pid + ".1"}) {
    std::ofstream(dir_ / stale) << "half";
  }
  fs::create_directory(dir_ / (".VELMORAN.SCR.new." + pid + ".2"));
  std::ofstream(dir_ / ".notes.new.1") << "someone else's";
  EXPECT_TRUE(files_.Write("VELMORAN.SCR", "tallies"));
  EXPECT_EQ(Slurp(dir_ / "VELMORAN.SCR"), "tallies");
  EXPECT_EQ(DiskFiles::ClearStaleTemporaries("VELMORAN."), 3);
  // A directory is not a leftover of ours, nor is another program's file.
  EXPECT_EQ(Entries(), (std::vector<std::string>{".VELMORAN.SCR.new." + pid + ".2", ".notes.new.1",
                                                 "VELMORAN.SCR"}));
}

TEST_F(DiskFileStore, DirectoryInTheFilesPlaceFailsCleanly) {
  fs::create_directory(dir_ / "VELMORAN.SCR");
  EXPECT_FALSE(files_.Read("VELMORAN.SCR", 100).has_value());
  EXPECT_FALSE(files_.Exists("VELMORAN.SCR"));
  EXPECT_FALSE(files_.Write("VELMORAN.SCR", "tallies"));
  EXPECT_FALSE(files_.Remove("VELMORAN.SCR"));
  EXPECT_TRUE(fs::is_directory(dir_ / "VELMORAN.SCR"));
  EXPECT_EQ(Entries(), std::vector<std::string>{"VELMORAN.SCR"});
}

TEST_F(DiskFileStore, UnreadableFileFailsAndCanStillBeReplaced) {
  ASSERT_TRUE(files_.Write("VELMORAN.SET", "settings"));
  ASSERT_EQ(chmod((dir_ / "VELMORAN.SET").c_str(), 0), 0);
  ASSERT_EQ(chmod(dir_.c_str(), 0777), 0);
  EXPECT_TRUE(AsOrdinaryUser([&] {
    DiskFiles files{std::vector<std::string>{}};
    return !files.Read("VELMORAN.SET", 100).has_value() && files.Write("VELMORAN.SET", "fresh") &&
           files.Read("VELMORAN.SET", 100) == "fresh";
  }));
  EXPECT_EQ(Slurp(dir_ / "VELMORAN.SET"), "fresh");
}

// A pipe in the file's place must not make the program wait for a writer.
TEST_F(DiskFileStore, PipeInTheFilesPlaceIsNotReadAndDoesNotBlock) {
  ASSERT_EQ(mkfifo((dir_ / "VELMORAN.DOC").c_str(), 0600), 0);
  EXPECT_FALSE(files_.Read("VELMORAN.DOC", 100).has_value());
}

TEST_F(DiskFileStore, OnlyNamesInTheCurrentDirectory) {
  for (const std::string name : {"", ".", "..", "../ESCAPE", "sub/FILE", "/etc/passwd"}) {
    EXPECT_FALSE(files_.Write(name, "x")) << name;
    EXPECT_FALSE(files_.Read(name, 100).has_value()) << name;
  }
  EXPECT_FALSE(fs::exists(dir_.parent_path() / "ESCAPE"));
}

TEST_F(DiskFileStore, RemoveDeletesAFile) {
  ASSERT_TRUE(files_.Write("VELMORAN.TMP", "x"));
  EXPECT_TRUE(files_.Remove("VELMORAN.TMP"));
  EXPECT_FALSE(files_.Exists("VELMORAN.TMP"));
  EXPECT_FALSE(files_.Remove("VELMORAN.TMP"));
}

TEST_F(DiskFileStore, InstalledCopiesAreSearchedInOrder) {
  fs::create_directories(dir_ / "first");
  fs::create_directories(dir_ / "second");
  std::ofstream(dir_ / "second" / "VELMORAN.DOC") << "from second";
  DiskFiles store(
      {(dir_ / "missing").string(), (dir_ / "first").string(), (dir_ / "second").string()});
  EXPECT_EQ(store.ReadInstalled("VELMORAN.DOC", 100), "from second");
  std::ofstream(dir_ / "first" / "VELMORAN.DOC") << "from first";
  EXPECT_EQ(store.ReadInstalled("VELMORAN.DOC", 100), "from first");
  EXPECT_FALSE(store.ReadInstalled("OTHER.DOC", 100).has_value());
}

// By default: beside the program, the directory above it (a build tree), then the
// installed share/velmoran; all found from where the program is, none compiled in.
TEST_F(DiskFileStore, DefaultInstalledPlacesFollowTheProgram) {
  EXPECT_EQ(InstalledDirsFor("/opt/velmoran/bin"),
            (std::vector<std::string>{"/opt/velmoran/bin", "/opt/velmoran",
                                      "/opt/velmoran/bin/../share/velmoran"}));
  EXPECT_TRUE(InstalledDirsFor("").empty());
  DiskFiles store;
  const std::string here = fs::canonical("/proc/self/exe").parent_path().string();
  EXPECT_EQ(store.InstalledDirs(), InstalledDirsFor(here));
}

}  // namespace
}  // namespace velmoran
