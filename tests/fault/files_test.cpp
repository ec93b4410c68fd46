// The real program on a troubled disk: a directory that becomes read-only in the middle
// of a game, data files that are directories, files it may not read. The game plays on
// and says nothing about it on the screen, and no file that was good is spoiled.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/game_terminal.h"

namespace velmoran {
namespace {

namespace fs = std::filesystem;
using testing::GameStart;
using testing::GameTerminal;

const std::string HOME_PROMPT = "WHITE HOME ROW AT BOTTOM (1) OR TOP (2) OF SCREEN?";
const std::string LEVEL_PROMPT = "DIFFICULTY LEVEL (";
constexpr int TERMINAL_CYAN = 6;  // WHITE's men
const char* const DATA_FILES[] = {"VELMORAN.SET", "VELMORAN.SCR", "VELMORAN.TMP"};
// The pane stays a while after the program, before tmux's own notice that it ended
// scrolls the first lines away.
const std::string KEEP_THE_LAST_LINES = "; S=$?; sleep 3; (exit $S)";

// No complaint of any kind reaches the screen.
void ExpectNoComplaint(const std::string& screen) {
  for (const char* word : {"ERROR", "CANNOT", "DENIED", "PERMISSION", "FAIL", "READ-ONLY",
                           "DIRECTORY", "error", "denied"}) {
    EXPECT_EQ(screen.find(word), std::string::npos) << word << "\n" << screen;
  }
}

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

class TroubledDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    game = std::make_unique<GameTerminal>();
  }

  void StartAndPass(const GameStart& start = {}) {
    ASSERT_TRUE(game->Start(start));
    ASSERT_TRUE(game->PassTitle()) << game->Screen();
  }

  void Quit() {
    ASSERT_TRUE(game->Answer("F1=QUIT", {"F1"}, "QUIT?")) << game->Screen();
    game->Pane().SendKeys({"y"});
    EXPECT_EQ(game->ExitStatus(), 0) << game->Screen();
    EXPECT_TRUE(game->TerminalRestored());
  }

  // Quits; once the terminal is back it shows `line` once, and nothing else from the
  // program. (The start kept the pane a while after the program.)
  void QuitAndExpectOneLine(const std::string& line) {
    ASSERT_TRUE(game->Answer("F1=QUIT", {"F1"}, "QUIT?")) << game->Screen();
    game->Pane().SendKeys({"y"});
    EXPECT_TRUE(game->WaitFor(line.substr(line.size() - 12))) << game->Screen();
    // A line longer than the terminal goes on on the next row.
    std::string screen;
    for (int row = 1; row <= 25; ++row) {
      const std::string text = game->Line(row);
      screen += text.size() >= 80 ? text : text + "\n";
    }
    const size_t at = screen.find(line);
    EXPECT_NE(at, std::string::npos) << screen;
    if (at == std::string::npos) return;
    EXPECT_EQ(screen.find("velmoran:", at + 1), std::string::npos) << screen;
    EXPECT_EQ(screen.find("velmoran:"), at) << screen;
    EXPECT_EQ(game->ExitStatus(), 0) << game->Screen();
    EXPECT_TRUE(game->TerminalRestored());
  }

  std::unique_ptr<GameTerminal> game;
};

// Permissions bind only a user without root's override, so the program runs as nobody.
TEST_F(TroubledDisk, DirectoryMadeReadOnlyDuringAGameKeepsTheOldFiles) {
  const GameStart as_nobody = GameStart().AsNobody();
  StartAndPass(as_nobody);
  ASSERT_TRUE(game->AnswerSetup("2", "N", "1")) << game->Screen();
  ASSERT_TRUE(game->TypeMove("3531")) << game->Screen();
  ASSERT_TRUE(game->WaitFor("ROUND:    2  MOVE:    3  PLAYER: WHITE")) << game->Screen();
  Quit();
  std::map<std::string, std::string> before;
  for (const char* name : DATA_FILES) {
    ASSERT_TRUE(game->HasFile(name)) << name;
    before[name] = game->FileText(name);
  }

  StartAndPass(GameStart(as_nobody).Around("", KEEP_THE_LAST_LINES));
  ASSERT_TRUE(game->Answer(HOME_PROMPT, {"2"}, LEVEL_PROMPT)) << game->Screen();
  ASSERT_TRUE(game->Answer(LEVEL_PROMPT, {"1"}, "YOUR MOVE?")) << game->Screen();
  fs::permissions(game->Directory(), fs::perms::owner_read | fs::perms::owner_exec |
                                         fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
  // Settings that would be saved, a game that goes on, then the exit that saves it all.
  ASSERT_TRUE(game->Answer("LEVEL (1)", {"F8"}, "LEVEL (2)")) << game->Screen();
  ASSERT_TRUE(game->Answer("LEVEL (2)", {"F7"}, "LEVEL (1)")) << game->Screen();
  const std::string step = GameTerminal::FindManStep(game->Cells(), TERMINAL_CYAN);
  ASSERT_FALSE(step.empty()) << game->Screen();
  ASSERT_TRUE(game->TypeMove(step)) << game->Screen();
  ASSERT_TRUE(game->WaitFor("ROUND:    3  MOVE:    5  PLAYER: WHITE")) << game->Screen();
  ExpectNoComplaint(game->Screen());
  QuitAndExpectOneLine(
      "velmoran: could not write VELMORAN.TMP, VELMORAN.SCR and "
      "VELMORAN.SET in " +
      fs::canonical(game->Directory()).string() + ": Permission denied");
  for (const char* name : DATA_FILES) EXPECT_EQ(game->FileText(name), before[name]) << name;
  EXPECT_EQ(std::distance(fs::directory_iterator(game->Directory()), fs::directory_iterator{}),
            3);  // no temporary file left behind
}

// The directory removed while the game runs: the exit saves nothing, and says so.
TEST_F(TroubledDisk, ADirectoryDeletedDuringAGameIsNamedAtTheEnd) {
  StartAndPass(GameStart().Around("", KEEP_THE_LAST_LINES));
  ASSERT_TRUE(game->AnswerSetup("2", "N", "1")) << game->Screen();
  const std::string dir = fs::canonical(game->Directory()).string();
  fs::remove_all(game->Directory());
  QuitAndExpectOneLine(
      "velmoran: could not write VELMORAN.TMP, VELMORAN.SCR and "
      "VELMORAN.SET in " +
      dir + ": the directory has been deleted");
}

// Data files that are directories (with something inside) are neither read nor removed.
TEST_F(TroubledDisk, FilesThatAreDirectoriesStayAndTheGamePlays) {
  for (const char* name : DATA_FILES) {
    fs::create_directory(game->Directory() / name);
    WriteText(game->Directory() / name / "KEEP", name);
  }
  StartAndPass();
  // No saved game could be read: a new game, with the king question asked.
  ASSERT_TRUE(game->AnswerSetup("2", "N", "1")) << game->Screen();
  EXPECT_NE(game->Screen().find("MATCHES: TIE:     0  WHITE:   0  BLACK:   0"), std::string::npos);
  ASSERT_TRUE(game->TypeMove("3531")) << game->Screen();
  ASSERT_TRUE(game->WaitFor("ROUND:    2  MOVE:    3  PLAYER: WHITE")) << game->Screen();
  // A finished game writes the scores and deletes the saved game: both must fail quietly.
  ASSERT_TRUE(game->Answer("YOUR MOVE?", {"!"}, "ABORT GAME AND START ANOTHER (Y/N)?"));
  ASSERT_TRUE(game->Answer("ABORT GAME", {"y"}, "PRESS ANY KEY FOR NEXT GAME")) << game->Screen();
  EXPECT_NE(game->Screen().find("MATCHES: TIE:     1"), std::string::npos);
  ExpectNoComplaint(game->Screen());
  Quit();
  for (const char* name : DATA_FILES) {
    EXPECT_TRUE(fs::is_directory(game->Directory() / name)) << name;
    EXPECT_EQ(testing::ReadWholeFile(game->Directory() / name / "KEEP"), name);
  }
}

// Files the program may not read count as missing; the next save writes good ones.
TEST_F(TroubledDisk, UnreadableFilesCountAsMissing) {
  const fs::path scores = game->Directory() / "VELMORAN.SCR";
  const fs::path settings = game->Directory() / "VELMORAN.SET";
  WriteText(scores, " 7             8             9 \r\n");
  WriteText(settings, " 2             2             5             3 \r\n");
  for (const fs::path& p : {scores, settings}) fs::permissions(p, fs::perms::none);
  StartAndPass(GameStart().AsNobody());
  ASSERT_TRUE(game->AnswerSetup("2", "N", "1")) << game->Screen();
  // Defaults: no tallies, WHITE from the keyboard, level and think time as on a first run.
  EXPECT_NE(game->Screen().find("MATCHES: TIE:     0  WHITE:   0  BLACK:   0"), std::string::npos);
  EXPECT_NE(game->Screen().find("F3:WHITE=KBD F4:BLACK=CMP"), std::string::npos);
  ExpectNoComplaint(game->Screen());
  Quit();
  EXPECT_EQ(game->FileText("VELMORAN.SCR"), " 0             0             0 \r\n");
  EXPECT_EQ(game->FileText("VELMORAN.SET"),
            " 1             2             1             1 \r\n"
            " 3             4             2             0 \r\n");
}

}  // namespace
}  // namespace velmoran
