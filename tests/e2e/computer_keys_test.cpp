// "!" while two computers play at level 1, in the real program: their searches are short
// and most of a turn is the wait for the least thinking time, yet the key is seen.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/game_terminal.h"

namespace velmoran {
namespace {

using testing::GameTerminal;

TEST(ComputerKeysAtTheTerminal, BangDuringALevelOneComputerMatchAsksToAbort) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  GameTerminal game;
  // Both sides by the computer, a second of thinking time, level 1.
  std::ofstream(game.Directory() / "VELMORAN.SET", std::ios::binary) << " 2 2 1 1\r\n 3 4 2 0\r\n";
  ASSERT_TRUE(
      game.StartGame(testing::GameStart().Args({"S"}), {.king = "n", .then = "BEST MOVE (1):"}))
      << game.Screen();
  // A key that lands in the pause after a move is announced ends that pause instead, so
  // the player may have to press it again; it used to be lost every time.
  const std::string question = "ABORT GAME AND START ANOTHER (Y/N)?";
  bool asked = false;
  for (int attempt = 0; attempt < 6 && !asked; ++attempt) {
    game.Pane().SendKeys({"!"});
    asked = game.WaitFor(question, 2.5);
  }
  ASSERT_TRUE(asked) << game.Screen();
  ASSERT_TRUE(game.Answer(question, {"y"}, "PRESS ANY KEY FOR NEXT GAME")) << game.Screen();
  EXPECT_NE(game.Screen().find("DRAW IN GAME NUMBER 1 IN "), std::string::npos) << game.Screen();
  ASSERT_TRUE(game.Answer("PRESS ANY KEY FOR NEXT GAME", {"F1"}, "QUIT?")) << game.Screen();
  game.Pane().SendKeys({"y"});
  EXPECT_EQ(game.ExitStatus(), 0) << game.Screen();
}

}  // namespace
}  // namespace velmoran
