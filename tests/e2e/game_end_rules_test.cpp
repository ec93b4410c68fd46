// Games that used to run for ever, played in the real program: a king walled in on the
// throne loses at WHITE's turn, and two computers at level 1 end their game by themselves.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/game_terminal.h"
#include "support/saved_positions.h"

namespace velmoran {
namespace {

using testing::GameTerminal;

TEST(GameEndRulesAtTheTerminal, AWalledInKingLosesWithinOneTurn) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  GameTerminal game;
  std::ofstream(game.Directory() / "VELMORAN.TMP", std::ios::binary) << testing::WalledInKingGame();
  ASSERT_TRUE(game.StartGame({}, {.king = "", .then = "PRESS ANY KEY FOR NEXT GAME"}))
      << game.Screen();
  const std::string screen = game.Screen();
  EXPECT_NE(screen.find("BLACK WINS GAME NUMBER 1 IN 40 ROUNDS (TIME: 900 SEC)"), std::string::npos)
      << screen;
  EXPECT_EQ(screen.find("YOUR MOVE?"), std::string::npos) << screen;
  EXPECT_EQ(game.Line(24).substr(0, 43), "MATCHES: TIE:     0  WHITE:   0  BLACK:   1");
  EXPECT_EQ(game.FileText("VELMORAN.SCR"), " 0             0             1 \r\n");
  EXPECT_FALSE(game.HasFile("VELMORAN.TMP"));
  ASSERT_TRUE(game.Answer("PRESS ANY KEY FOR NEXT GAME", {"F1"}, "QUIT?")) << game.Screen();
  game.Pane().SendKeys({"y"});
  EXPECT_EQ(game.ExitStatus(), 0) << game.Screen();
  EXPECT_FALSE(game.HasFile("VELMORAN.TMP")) << "the trap is not saved for the next start";
}

TEST(GameEndRulesAtTheTerminal, TwoComputersAtLevelOneEndTheirGameByThemselves) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  GameTerminal game;
  // Both sides by the computer, the least thinking time, level 1.
  std::ofstream(game.Directory() / "VELMORAN.SET", std::ios::binary) << " 2 2 .1 1\r\n 3 4 2 0\r\n";
  ASSERT_TRUE(game.StartGame(testing::GameStart().Args({"S"}), {.king = "n", .then = "EVALS:"}))
      << game.Screen();
  // Hundreds of rounds of the same two moves took minutes; a repetition now ends it.
  ASSERT_TRUE(game.WaitFor("PRESS ANY KEY FOR NEXT GAME", 240)) << game.Screen();
  const std::string result = game.Line(22);
  // Either a draw by repetition or a win: the game ends by itself.
  EXPECT_NE(result.find("GAME NUMBER 1 IN "), std::string::npos) << game.Screen();
  EXPECT_TRUE(game.HasFile("VELMORAN.SCR"));
  EXPECT_FALSE(game.HasFile("VELMORAN.TMP"));
  ASSERT_TRUE(game.Answer("PRESS ANY KEY FOR NEXT GAME", {"F1"}, "QUIT?")) << game.Screen();
  game.Pane().SendKeys({"y"});
  EXPECT_EQ(game.ExitStatus(), 0) << game.Screen();
}

}  // namespace
}  // namespace velmoran
