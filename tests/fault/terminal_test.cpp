// The real program in awkward terminals: one too small to start with, one resized in the
// middle of a game, one without colours. The game goes on and draws itself again.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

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

// A terminal that cannot place the cursor (TERM=dumb) would show the game as a stream of
// text: one clear line, status 2, and no file touched, before anything else happens.
TEST_F(AwkwardTerminal, OneThatCannotPlaceTheCursorIsRefusedInPlainWords) {
  ASSERT_TRUE(game->Start(GameStart().Term("dumb").Around("", "; S=$?; sleep 3; (exit $S)")));
  EXPECT_TRUE(game->WaitFor("velmoran: the terminal \"dumb\" cannot place the cursor", 5))
      << game->Screen();
  EXPECT_EQ(game->ExitStatus(8), 2);
  EXPECT_TRUE(game->TerminalRestored());
  EXPECT_TRUE(std::filesystem::is_empty(game->Directory()));
}

// While the size notice shows, keys wait: a quit typed blind does nothing until the
// screen is large enough to show its window.
TEST_F(AwkwardTerminal, KeysWaitWhileTheScreenIsTooSmall) {
  ASSERT_TRUE(game->Start());
  ASSERT_TRUE(game->PassTitle()) << game->Screen();
  ASSERT_TRUE(game->AnswerSetup("2", "N", "1")) << game->Screen();
  game->Pane().Resize(70, 20);
  ASSERT_TRUE(game->WaitFor("THIS ONE IS 70 X 20.")) << game->Screen();
  game->Pane().SendKeys({"F1"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  game->Pane().SendKeys({"y"});
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_GT(game->GamePid(), 0) << "the quit acted unseen";
  EXPECT_FALSE(game->HasFile("VELMORAN.TMP"));
  game->Pane().Resize(80, 25);
  // The held F1 opens the quit window now; its question then waits for an answer.
  if (game->ExitStatus(2) == -1) {
    ASSERT_TRUE(game->Answer("QUIT?", {"y"}, "THANK YOU FOR PLAYING")) << game->Screen();
  }
  EXPECT_EQ(game->ExitStatus(), 0) << game->Screen();
  EXPECT_TRUE(game->HasFile("VELMORAN.TMP"));
}

}  // namespace
}  // namespace velmoran
