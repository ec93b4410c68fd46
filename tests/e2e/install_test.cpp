// The programs as a Unix user installs them: cmake --install into a prefix, the manual
// pages checked by the formatters, and the installed game, moved elsewhere, finding its
// instructions when started from an empty directory.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/engine_tool.h"
#include "support/game_terminal.h"

namespace velmoran {
namespace {

namespace fs = std::filesystem;
using testing::GameStart;
using testing::GameTerminal;

// The outcome of one shell command. The status stays -1 unless the command exited by itself, so
// one ended by a signal can't pass for a success.
struct Command {
  int status = -1;
  std::string output;  // stdout and stderr together
};

// Each call overwrites the same capture file and reads it back before returning, so calls sharing
// a scratch directory must follow one another. The redirection is appended to the text, so in a
// list such as "a; b" it would catch only the output of b.
Command RunShell(const fs::path& scratch, const std::string& command) {
  const fs::path out = scratch / "command-output.txt";
  const int raw = std::system((command + " >" + out.string() + " 2>&1").c_str());
  // std::system returns a wait status, not an exit code: on Linux an exit with 2 arrives as 512
  // and WEXITSTATUS turns it back into 2.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, testing::ReadAll(out)};
}

bool HaveProgram(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests running at the same time out of each other's
    // trees.
    scratch_ = fs::temp_directory_path() /
               ("velmoran_install_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(scratch_);
  }
  void TearDown() override { fs::remove_all(scratch_); }

  // Installs the build into scratch/NAME and returns the prefix.
  fs::path Install(const std::string& name) {
    const fs::path prefix = scratch_ / name;
    // --prefix overrides the prefix the build was configured with, so nothing outside the scratch
    // directory is installed to.
    const Command c = RunShell(scratch_, std::string(VELMORAN_CMAKE_COMMAND) + " --install " +
                                             VELMORAN_BUILD_DIR + " --prefix " + prefix.string());
    // An ASSERT would not compile here, as it returns without a value; after a failed install the
    // test goes on and its later checks fail too.
    EXPECT_EQ(c.status, 0) << c.output;
    return prefix;
  }
  fs::path scratch_;
};

TEST_F(Installed, ProgramsInstructionsAndManualPagesGoWhereUnixUsersLookForThem) {
  const fs::path prefix = Install("usr");
  for (const char* file : {"bin/velmoran", "bin/velmoran-engine", "share/velmoran/VELMORAN.DOC",
                           "share/man/man6/velmoran.6", "share/man/man6/velmoran-engine.6",
                           "share/doc/velmoran/protocol.md"})
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  EXPECT_EQ(testing::ReadAll(prefix / "share/velmoran/VELMORAN.DOC"),
            testing::ReadAll(fs::path(VELMORAN_SOURCE_DIR) / "VELMORAN.DOC"));
  for (const char* page : {"velmoran.6", "velmoran-engine.6"}) {
    const std::string path = (prefix / "share/man/man6" / page).string();
    // -z drops the formatted page and -ww turns on every warning, so whatever is printed is a
    // complaint. The output is checked as well because groff can warn and still exit with 0.
    const Command groff = RunShell(scratch_, "groff -ww -z -man " + path);
    EXPECT_EQ(groff.status, 0) << page;
    EXPECT_EQ(groff.output, "") << page;
    // mandoc is optional, while a missing groff fails the test.
    if (HaveProgram("mandoc")) {
      const Command lint = RunShell(scratch_, "mandoc -T lint " + path);
      EXPECT_EQ(lint.status, 0) << page << ": " << lint.output;
      EXPECT_EQ(lint.output, "") << page;
    }
    // The page names the options its program answers to.
    const std::string text = RunShell(scratch_, "groff -man -Tutf8 -P-cbou " + path).output;
    // The -cbou passed to the terminal driver leaves out escapes and overstriking; otherwise a
    // bold option could come out as letters mixed with backspaces and the search would miss it.
    EXPECT_NE(text.find("--help"), std::string::npos) << page;
    EXPECT_NE(text.find("--version"), std::string::npos) << page;
  }
  const Command version =
      RunShell(scratch_, (prefix / "bin/velmoran-engine").string() + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, std::string("velmoran-engine ") + VELMORAN_VERSION + "\n");
  const Command game_version =
      RunShell(scratch_, (prefix / "bin/velmoran").string() + " --version");
  EXPECT_EQ(game_version.output, std::string("velmoran ") + VELMORAN_VERSION + "\n");
}

// Installed, then moved: nothing of the place it was built or installed is compiled in.
TEST_F(Installed, TheMovedGameFindsItsInstructionsFromAnEmptyDirectory) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  const fs::path first = Install("first");
  const fs::path moved = scratch_ / "moved";
  // Both paths lie in the scratch directory, so a plain rename is enough; it would fail across
  // file systems.
  fs::rename(first, moved);
  const std::string binary = (moved / "bin/velmoran").string();
  // The order matters: the second round deletes the instructions from the same tree the first one
  // needs them in.
  for (bool with_instructions : {true, false}) {
    if (!with_instructions) fs::remove(moved / "share/velmoran/VELMORAN.DOC");
    // A new terminal each round brings its own directory, so the game saved by the first quit is
    // not resumed in the second.
    GameTerminal game;
    ASSERT_TRUE(game.StartGame(GameStart().Binary(binary))) << game.Screen();
    game.Pane().SendKeys({"F5"});
    if (with_instructions) {
      ASSERT_TRUE(game.WaitFor("ESC TO EXIT")) << game.Screen();
      EXPECT_NE(game.Screen().find("VELMORAN - INSTRUCTIONS"), std::string::npos) << game.Screen();
      ASSERT_TRUE(game.Answer("ESC TO EXIT", {"Escape"}, "YOUR MOVE?")) << game.Screen();
    } else {
      EXPECT_FALSE(game.WaitFor("ESC TO EXIT", 3)) << game.Screen();
    }
    ASSERT_TRUE(game.Answer("F1=QUIT", {"F1"}, "QUIT?")) << game.Screen();
    game.Pane().SendKeys({"y"});
    EXPECT_EQ(game.ExitStatus(), 0) << game.Screen();
    // An empty directory holds no VELMORAN.DOC either, so this fails just when the instructions
    // were copied here; a saved game may stay.
    EXPECT_TRUE(fs::is_empty(game.Directory()) || !fs::exists(game.Directory() / "VELMORAN.DOC"));
  }
}

// velmoran's own options: arguments starting with "--" are never letters.
TEST_F(Installed, TheGameAnswersHelpAndVersionWithoutStartingAndRefusesUnknownOptions) {
  // This is the built program, not an installed one; the fixture only lends its scratch directory.
  const std::string game = VELMORAN_BINARY;
  const Command help = RunShell(scratch_, game + " S --help");
  EXPECT_EQ(help.status, 0);
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(help.output.rfind("usage: velmoran ", 0), 0u) << help.output;
  // The spaces on both sides keep a letter inside a word from counting as its entry.
  for (const char* letter : {"  D  ", "  A  ", "  M  ", "  C  ", "  S  "})
    EXPECT_NE(help.output.find(letter), std::string::npos) << letter;
  const Command version = RunShell(scratch_, game + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, std::string("velmoran ") + VELMORAN_VERSION + "\n");
  // "--mono" holds the letters M and O, but as an option of its own it is not scanned.
  const Command unknown = RunShell(scratch_, game + " --mono");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.output, "velmoran: unknown option --mono (try velmoran --help)\n");
}

}  // namespace
}  // namespace velmoran
