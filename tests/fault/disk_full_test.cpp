// The real program on a full disk: a small memory file system of its own, filled up
// before the game starts. Every save fails; the game plays on, shows nothing of it on its
// screen, and the files that were there stay as they were, with no half-written file
// beside them. Once the terminal is back, one line says what could not be written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/game_terminal.h"

namespace velmoran {
namespace {

namespace fs = std::filesystem;
using testing::GameTerminal;

const std::string SCORES = " 4             5             6 \r\n";
const std::string SETTINGS =
    " 1             2             1             1 \r\n"
    " 3             4             2             0 \r\n";

void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Writes until the file system has no room left.
void FillUp(const fs::path& path) {
  std::ofstream out(path, std::ios::binary);
  const std::string block(512, 'x');
  for (int i = 0; i < 100000 && out; ++i) {
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    out.flush();
  }
}

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    game = std::make_unique<GameTerminal>();
    const std::string mount =
        "mount -t tmpfs -o size=64k velmoran-full " + game->Directory().string() + " 2>/dev/null";
    if (std::system(mount.c_str()) != 0) GTEST_SKIP() << "cannot mount a memory file system";
    mounted = true;
  }
  void TearDown() override {
    if (mounted) {
      const std::string unmount = "umount -l " + game->Directory().string();
      EXPECT_EQ(std::system(unmount.c_str()), 0);
    }
    game.reset();
  }

  std::unique_ptr<GameTerminal> game;
  bool mounted = false;
};

TEST_F(FullDisk, EverySaveFailsQuietlyAndTheOldFilesStay) {
  const fs::path dir = game->Directory();
  WriteText(dir / "VELMORAN.SCR", SCORES);
  WriteText(dir / "VELMORAN.SET", SETTINGS);
  FillUp(dir / "FILLER");
  // The pane stays a while after the program, so that its last line can be read.
  ASSERT_TRUE(game->Start(testing::GameStart().Around("", "; S=$?; sleep 3; (exit $S)")));
  ASSERT_TRUE(game->PassTitle()) << game->Screen();
  ASSERT_TRUE(game->AnswerSetup("2", "N", "1")) << game->Screen();
  EXPECT_NE(game->Screen().find("MATCHES: TIE:     4  WHITE:   5  BLACK:   6"), std::string::npos);
  ASSERT_TRUE(game->TypeMove("3531")) << game->Screen();
  ASSERT_TRUE(game->WaitFor("ROUND:    2  MOVE:    3  PLAYER: WHITE")) << game->Screen();

  // The end of a game saves the scores: the tie is counted on the screen only.
  ASSERT_TRUE(game->Answer("YOUR MOVE?", {"!"}, "ABORT GAME AND START ANOTHER (Y/N)?"));
  ASSERT_TRUE(game->Answer("ABORT GAME", {"y"}, "PRESS ANY KEY FOR NEXT GAME")) << game->Screen();
  EXPECT_NE(game->Screen().find("MATCHES: TIE:     5  WHITE:   5  BLACK:   6"), std::string::npos);
  EXPECT_EQ(game->FileText("VELMORAN.SCR"), SCORES);

  // The next game, quit in the middle: the saved game cannot be written either.
  ASSERT_TRUE(game->Answer("PRESS ANY KEY FOR NEXT GAME", {"Space"},
                           "WHITE HOME ROW AT BOTTOM (1) OR TOP (2) OF SCREEN?"));
  ASSERT_TRUE(game->AnswerSetup("2", "N", "1")) << game->Screen();
  ASSERT_TRUE(game->TypeMove("3531")) << game->Screen();
  ASSERT_TRUE(game->WaitFor("ROUND:    2  MOVE:    3  PLAYER: WHITE")) << game->Screen();
  EXPECT_EQ(game->Screen().find("ERROR"), std::string::npos);
  ASSERT_TRUE(game->Answer("F1=QUIT", {"F1"}, "QUIT?")) << game->Screen();
  game->Pane().SendKeys({"y"});
  EXPECT_TRUE(game->WaitFor("No space left on device")) << game->Screen();
  std::string after;  // the rows joined where a long line goes on on the next
  for (int row = 1; row <= 25; ++row) {
    const std::string text = game->Line(row);
    after += text.size() >= 80 ? text : text + "\n";
  }
  EXPECT_NE(after.find("velmoran: could not write VELMORAN.TMP, VELMORAN.SCR and VELMORAN.SET "
                       "in " +
                       fs::canonical(dir).string() + ": No space left on device\n"),
            std::string::npos)
      << after;
  EXPECT_EQ(game->ExitStatus(), 0) << game->Screen();
  EXPECT_TRUE(game->TerminalRestored());

  EXPECT_EQ(game->FileText("VELMORAN.SCR"), SCORES);
  EXPECT_EQ(game->FileText("VELMORAN.SET"), SETTINGS);
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"FILLER", "VELMORAN.SCR", "VELMORAN.SET"}));
}

}  // namespace
}  // namespace velmoran
