// The moves of the game beside the screen in the real program: in a terminal wider than
// 80 columns they stand right of the screen, the last one highlighted; in 80 x 25 there is
// no room and nothing of them is drawn; the screen's own cells stay as they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_terminal.h"

namespace velmoran {
namespace {

using testing::GameTerminal;

constexpr int kListColumn = 82;  // one blank column after the screen

std::string CellsText(const std::vector<testing::StyledLine>& cells, int row, int col, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += GameTerminal::CellAt(cells, row, col + i).text;
  return text;
}

// Starts a game in a terminal of that size and plays WHITE's man from 3,5 to 3,1; true
// once the computer's reply came and WHITE is asked again.
bool PlayOneRound(GameTerminal& game, int width, int height) {
  testing::GameStart start = testing::GameStart().Args({"S"});
  start.width = width;
  start.height = height;
  return game.StartGame(start) && game.TypeMove("3531") &&
         game.WaitFor("ROUND:    2  MOVE:    3") && game.WaitFor("YOUR MOVE?");
}

TEST(MoveListAtTheTerminal, StandsBesideTheScreenWhereThereIsRoom) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  GameTerminal game;
  ASSERT_TRUE(PlayOneRound(game, 100, 30)) << game.Screen();
  ASSERT_TRUE(game.WaitFor("  1... ")) << game.Screen();
  const auto cells = game.Cells();
  EXPECT_EQ(CellsText(cells, 1, kListColumn, 5), "MOVES") << game.Screen();
  EXPECT_EQ(CellsText(cells, 2, kListColumn, 10), "  1. e3-a3") << game.Screen();
  EXPECT_EQ(CellsText(cells, 3, kListColumn, 7), "  1... ") << game.Screen();
  // The last move stands out: blue on white, where the one before is on the border's blue.
  EXPECT_EQ(GameTerminal::CellAt(cells, 3, kListColumn + 4).bg, 7);
  EXPECT_EQ(GameTerminal::CellAt(cells, 2, kListColumn + 4).bg, 4);
  EXPECT_EQ(GameTerminal::CellAt(cells, 1, 81).text, " ") << "a blank column apart";
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(game.Line(row).substr(0, 80).find("e3-a3"), std::string::npos) << row;
  }
  // The last move's coordinates are lit, the others dim: BLACK's reply "d9-d6" lights row
  // digits 9 and 6 right of the board and column digit 4 below it (WHITE's home row is at
  // the top here, so the displayed rows are the rows of the notation).
  const std::string reply = CellsText(cells, 3, kListColumn + 7, 5);
  ASSERT_EQ(reply[2], '-') << reply;
  for (int n = 1; n <= 9; ++n) {
    const bool row_lit = n == reply[1] - '0' || n == reply[4] - '0';
    const bool col_lit = n == reply[0] - 'a' + 1 || n == reply[3] - 'a' + 1;
    EXPECT_EQ(GameTerminal::CellAt(cells, 2 * n + 2, 74).fg, row_lit ? 15 : 8) << n << reply;
    EXPECT_EQ(GameTerminal::CellAt(cells, 21, 5 * n + 26).fg, col_lit ? 15 : 8) << n << reply;
  }

  // Narrowed to 80 columns the list goes; widened again it comes back.
  game.Pane().Resize(80, 25);
  ASSERT_TRUE(game.WaitForNo("MOVES")) << game.Screen();
  game.Pane().Resize(100, 30);
  ASSERT_TRUE(game.WaitFor("  1. e3-a3")) << game.Screen();

  ASSERT_TRUE(game.Answer("YOUR MOVE?", {"F1"}, "QUIT?")) << game.Screen();
  game.Pane().SendKeys({"y"});
  EXPECT_EQ(game.ExitStatus(), 0) << game.Screen();
}

TEST(MoveListAtTheTerminal, AnEightyByTwentyFiveTerminalShowsNoneOfIt) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  GameTerminal game;
  ASSERT_TRUE(PlayOneRound(game, 80, 25)) << game.Screen();
  EXPECT_EQ(game.Screen().find("MOVES"), std::string::npos) << game.Screen();
  EXPECT_EQ(game.Screen().find("e3-a3"), std::string::npos) << game.Screen();
  // The screen is the game's own: the header, the board's corner and the tallies' row.
  EXPECT_EQ(game.Line(1).substr(0, 50), "GAME:    1  ROUND:    2  MOVE:    3  PLAYER: WHITE");
  ASSERT_TRUE(game.Answer("YOUR MOVE?", {"F1"}, "QUIT?")) << game.Screen();
  game.Pane().SendKeys({"y"});
  EXPECT_EQ(game.ExitStatus(), 0) << game.Screen();
}

}  // namespace
}  // namespace velmoran
