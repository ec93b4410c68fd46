// The real program in awkward terminals: one too small to start with, one resized in the
// middle of a game, one without colours. The game goes on and draws itself again.
#include <gtest/gtest.h>

#include <string>

#include "support/game_terminal.h"

namespace velmoran {
namespace {

using testing::GameStart;
using testing::GameTerminal;
using testing::StyledCell;
using testing::StyledLine;

constexpr int TERMINAL_CYAN = 6;  // WHITE's men
const std::string HEADER_AFTER_ONE_ROUND = "ROUND:    2  MOVE:    3  PLAYER: WHITE";

class AwkwardTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    game = std::make_unique<GameTerminal>();
  }

  void Quit(const std::string& f1 = "F1") {
    ASSERT_TRUE(game->Answer("F1=QUIT", {f1}, "QUIT?")) << game->Screen();
    game->Pane().SendKeys({"y"});
    EXPECT_EQ(game->ExitStatus(), 0) << game->Screen();
    EXPECT_TRUE(game->TerminalRestored());
  }

  std::unique_ptr<GameTerminal> game;
};

TEST_F(AwkwardTerminal, TooSmallAtFirstThenLargeEnough) {
  ASSERT_TRUE(game->Start(GameStart().Size(60, 20)));
  ASSERT_TRUE(game->WaitFor("VELMORAN NEEDS A TERMINAL")) << game->Screen();
  EXPECT_TRUE(game->WaitFor("THIS ONE IS 60 X 20.")) << game->Screen();
  game->Pane().Resize(80, 25);
  ASSERT_TRUE(game->PassTitle()) << game->Screen();
  ASSERT_TRUE(game->AnswerSetup("2", "N", "1")) << game->Screen();
  ASSERT_TRUE(game->TypeMove("3531")) << game->Screen();
  EXPECT_TRUE(game->WaitFor(HEADER_AFTER_ONE_ROUND)) << game->Screen();
  Quit();
}

TEST_F(AwkwardTerminal, ResizedDuringAGameRedrawsAndPlaysOn) {
  ASSERT_TRUE(game->Start());
  ASSERT_TRUE(game->PassTitle()) << game->Screen();
  ASSERT_TRUE(game->AnswerSetup("2", "N", "1")) << game->Screen();
  ASSERT_TRUE(game->TypeMove("3531")) << game->Screen();
  ASSERT_TRUE(game->WaitFor(HEADER_AFTER_ONE_ROUND)) << game->Screen();
  ASSERT_TRUE(game->WaitFor("YOUR MOVE?"));
  const std::string board = game->BoardPicture();

  // Larger: the game keeps its 80 x 25 corner.
  game->Pane().Resize(100, 30);
  EXPECT_TRUE(game->WaitFor(HEADER_AFTER_ONE_ROUND));
  EXPECT_EQ(game->BoardPicture(), board);
  // Too small for a moment, then back.
  game->Pane().Resize(70, 20);
  EXPECT_TRUE(game->WaitFor("THIS ONE IS 70 X 20.")) << game->Screen();
  game->Pane().Resize(80, 25);
  ASSERT_TRUE(game->WaitFor(HEADER_AFTER_ONE_ROUND)) << game->Screen();
  EXPECT_TRUE(game->WaitFor("F1=QUIT F2=MUTE"));
  EXPECT_EQ(game->BoardPicture(), board);
  EXPECT_EQ(game->Screen().find("VELMORAN NEEDS"), std::string::npos);

  const std::string step = GameTerminal::FindManStep(game->Cells(), TERMINAL_CYAN);
  ASSERT_FALSE(step.empty()) << game->Screen();
  ASSERT_TRUE(game->TypeMove(step)) << game->Screen();
  EXPECT_TRUE(game->WaitFor("ROUND:    3  MOVE:    5  PLAYER: WHITE")) << game->Screen();
  Quit();
}

// A terminal without colours: the same game in plain characters.
TEST_F(AwkwardTerminal, WithoutColoursPlaysInPlainCharacters) {
  ASSERT_TRUE(game->Start(GameStart().Term("vt100")));
  ASSERT_TRUE(game->PassTitle()) << game->Screen();
  ASSERT_TRUE(game->AnswerSetup("2", "N", "1")) << game->Screen();
  EXPECT_EQ(game->BoardPicture(),
            "...mmm...\n....m....\n....m....\nm...m...m\nmmmmkmmmm\n"
            "m...m...m\n....m....\n....m....\n...mmm...\n");
  const std::vector<StyledLine> cells = game->Cells();
  for (const StyledLine& line : cells) {
    for (const StyledCell& cell : line) {
      EXPECT_EQ(cell.fg, -1);
      EXPECT_EQ(cell.bg, -1);
    }
  }
  // Such a terminal counts as a monochrome display, so the sides still look different:
  // WHITE's men bright (line 8, column 50), BLACK's plain (line 4, column 45).
  ASSERT_GE(cells.size(), 8u);
  EXPECT_TRUE(cells[7][49].bold) << game->Screen();
  EXPECT_FALSE(cells[3][44].bold) << game->Screen();
  ASSERT_TRUE(game->TypeMove("3531")) << game->Screen();
  EXPECT_TRUE(game->WaitFor(HEADER_AFTER_ONE_ROUND)) << game->Screen();
  Quit("M-1");
}

}  // namespace
}  // namespace velmoran
