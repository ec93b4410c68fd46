// A game played to its end in the real program: a saved game where WHITE's king stands
// one step from the edge is resumed, the king escapes, and the player sees the result,
// the tally and the next-game prompt; the score file counts the win and the saved game
// is gone.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/game_terminal.h"
#include "support/saved_positions.h"

namespace velmoran {
namespace {

using testing::GameTerminal;

TEST(GameToItsEnd, TheKingEscapesAndTheWinIsCounted) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  GameTerminal game;
  {
    std::ofstream out(game.Directory() / "VELMORAN.TMP", std::ios::binary);
    out << testing::KingBesideTheEdgeGame();
  }
  // Resumed: no king question.
  ASSERT_TRUE(game.StartGame({}, {.king = ""})) << game.Screen();
  EXPECT_EQ(game.Line(1).substr(0, 50), "GAME:    1  ROUND:    8  MOVE:   15  PLAYER: WHITE");
  EXPECT_EQ(GameTerminal::Square(game.Cells(), 2, 2).shows, testing::SquareShows::King);

  ASSERT_TRUE(game.TypeMove("2212")) << game.Screen();
  ASSERT_TRUE(game.WaitFor("PRESS ANY KEY FOR NEXT GAME")) << game.Screen();
  const std::string screen = game.Screen();
  EXPECT_NE(screen.find("WHITE WINS GAME NUMBER 1 IN 8 ROUNDS (TIME: 4"), std::string::npos)
      << screen;
  EXPECT_EQ(game.Line(24).substr(0, 43), "MATCHES: TIE:     0  WHITE:   1  BLACK:   0");
  EXPECT_EQ(GameTerminal::Square(game.Cells(), 1, 2).shows, testing::SquareShows::King);
  EXPECT_EQ(game.FileText("VELMORAN.SCR"), " 0             1             0 \r\n");
  EXPECT_FALSE(game.HasFile("VELMORAN.TMP"));

  // Quitting at the next-game prompt ends at once and leaves no saved game.
  ASSERT_TRUE(game.Answer("PRESS ANY KEY FOR NEXT GAME", {"F1"}, "QUIT?")) << game.Screen();
  game.Pane().SendKeys({"y"});
  EXPECT_EQ(game.ExitStatus(), 0) << game.Screen();
  EXPECT_TRUE(game.TerminalRestored());
  EXPECT_FALSE(game.HasFile("VELMORAN.TMP"));
  EXPECT_EQ(game.FileText("VELMORAN.SCR"), " 0             1             0 \r\n");
}

}  // namespace
}  // namespace velmoran
