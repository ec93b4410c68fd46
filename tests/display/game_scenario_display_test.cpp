// A first round as a player meets it: the set-up questions, the board, a typed move and
// the computer's reply, through the whole program on the virtual platform.
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "core/random_source.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "shell/main_loop.h"
#include "support/fresh_game.h"
#include "support/screen_assertions.h"
#include "support/virtual_fixture.h"

namespace velmoran {
namespace {

using testing::CellText;
using testing::Shows;
using VT = VirtualTerminal;

void RunUntilStopped() {
  try {
    Main("");
  } catch (const ScriptFinished&) {
  }
}

class GameScenario : public testing::OnVirtualPlatform {
 protected:
  void SetUp() override {
    OnVirtualPlatform::SetUp();
    SeedRandom(3);
    vp.terminal.SetTimeLimit(600);
    vp.terminal.WhenText("PRESS SPACE BAR", VT::Keys(" "));
  }
  void AnswerSetUp(const std::string& home_row) {
    vp.terminal.WhenText("WHITE HOME ROW AT BOTTOM (1) OR TOP (2) OF SCREEN? ", VT::Keys(home_row));
    vp.terminal.WhenText("PERMIT KING TO ASSIST IN CAPTURES (Y/N)? ", VT::Keys("n"), 0.5);
    vp.terminal.WhenText("DIFFICULTY LEVEL (", VT::Keys("1"), 0.3);
  }
  // The prompt is back for WHITE's second move.
  void StopAtSecondWhiteMove(int white_line) {
    vp.terminal.StopWhen([white_line](const TextScreen& shown) {
      return Shows(shown, 1, 1, "GAME:    1  ROUND:    2  MOVE:    3") &&
             Shows(shown, white_line, 29, "YOUR MOVE? " + std::string(41, ' '));
    });
  }
};

TEST_F(GameScenario, TypedMoveThenTheComputerReplies) {
  AnswerSetUp("2");
  bool echo_seen = false;
  vp.terminal.WhenText("YOUR MOVE? ", VT::Keys("3538"));
  vp.terminal.When(
      [&](const TextScreen& shown) {
        echo_seen = Shows(shown, 2, 29, "YOUR MOVE? 3,5-3,8");
        return echo_seen;
      },
      {});
  StopAtSecondWhiteMove(2);
  RunUntilStopped();
  EXPECT_TRUE(echo_seen);
  EXPECT_EQ(Game.Level, 1);
  EXPECT_FALSE(Game.KingAssists);
  EXPECT_EQ(Game.GameBoard[3][8], WHITE_MAN);
  EXPECT_EQ(CellText(8, 65, 3), "\xFE\xFE\xFE") << "the man is drawn on its new square";
  EXPECT_EQ(CellText(8, 50, 3), "\xDB\xDB\xDB");
  EXPECT_EQ(CellText(1, 53, 28), std::string(28, ' ')) << "no king option shown";
}

TEST_F(GameScenario, UpsideDownBoardTakesClicks) {
  AnswerSetUp("1");
  // WHITE's man of board row 3 is on displayed row 7 (lines 15..16).
  vp.terminal.WhenText("YOUR MOVE? ", testing::Join({VT::Click(16, 51), VT::Click(15, 66)}));
  StopAtSecondWhiteMove(22);  // WHITE's prompts moved to the bottom edge
  RunUntilStopped();
  EXPECT_TRUE(Game.WhiteHomeAtBottom);
  EXPECT_EQ(Game.GameBoard[3][8], WHITE_MAN);
  EXPECT_EQ(CellText(16, 65, 3), "\xFE\xFE\xFE");
}

TEST_F(GameScenario, EscapeLetsTheComputerPlayTheMove) {
  AnswerSetUp("2");
  vp.terminal.WhenText("YOUR MOVE? ", VT::Keys("\x1b"));
  StopAtSecondWhiteMove(2);
  RunUntilStopped();
  EXPECT_EQ(Game.PlayerType[Side::WHITE], 1) << "WHITE stays a keyboard side";
  EXPECT_EQ(Game.MoveNumber, 3);
}

// Even scores in the opening: the computer takes the draw and the game ends drawn.
TEST_F(GameScenario, ComputerAcceptsADrawInTheOpening) {
  AnswerSetUp("2");
  vp.terminal.WhenText("YOUR MOVE? ", VT::Keys("d"));
  vp.terminal.WhenText("OFFER A DRAW (Y/N)? ", VT::Keys("y"), 0.5);
  bool accept_seen = false;
  vp.terminal.When(
      [&](const TextScreen& shown) {
        accept_seen = Shows(shown, 22, 29, "I ACCEPT");
        return accept_seen;
      },
      {});
  vp.terminal.StopWhenText("PRESS ANY KEY FOR NEXT GAME");
  RunUntilStopped();
  EXPECT_TRUE(accept_seen);
  EXPECT_EQ(Game.Tally.Ties(), 1) << "counted as a tie";
}

// Two players at one keyboard: BLACK refuses on WHITE's line, and the panel counts down.
TEST_F(GameScenario, RefusedDrawCountsDownInTheSidePanel) {
  vp.files.files["VELMORAN.SET"] = "1,1,1,1\r\n3,4,2,0\r\n";
  AnswerSetUp("2");
  vp.terminal.WhenText("YOUR MOVE? ", VT::Keys("d"));
  vp.terminal.WhenText("OFFER A DRAW (Y/N)? ", VT::Keys("y"), 0.5);
  vp.terminal.WhenText("ACCEPT A DRAW (Y/N)? ", VT::Keys("n"));
  vp.terminal.When(
      [](const TextScreen& shown) {
        return Shows(shown, 2, 29, "YOUR MOVE? " + std::string(41, ' ')) &&
               Shows(shown, 12, 75, "   10");
      },
      VT::Keys("3538"));
  vp.terminal.When(
      [](const TextScreen& shown) {
        return Shows(shown, 22, 29, "YOUR MOVE? " + std::string(41, ' '));
      },
      VT::Keys("9493"));
  StopAtSecondWhiteMove(2);
  RunUntilStopped();
  EXPECT_TRUE(Game.DrawCountdown);
  EXPECT_EQ(Game.DrawCountdownSide, BLACK);
  EXPECT_EQ(Game.GameBoard[9][3], BLACK_MAN);
  EXPECT_EQ(CellText(10, 75, 4), "DRAW");
  EXPECT_TRUE(testing::CellsInColours(10, 75, 4, 3, 1)) << "WHITE offered";
  EXPECT_EQ(CellText(12, 75, 5), "    9") << "one round has passed";
}

}  // namespace
}  // namespace velmoran
