// The board's coordinates in the real program: the row numbers right of the board and the
// column numbers in its bottom line, dim, the same for either home row, in colour and on a
// monochrome screen; the labelled squares are the ones typed.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "support/game_terminal.h"

namespace velmoran {
namespace {

using testing::GameTerminal;

class CoordinatesAtTheTerminal : public ::testing::TestWithParam<std::tuple<bool, std::string>> {};

TEST_P(CoordinatesAtTheTerminal, NameTheRowsAndColumnsAsTheyAreTyped) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  const auto& [colour, home_row] = GetParam();
  GameTerminal game;
  ASSERT_TRUE(game.StartGame(testing::GameStart().Args(colour ? std::vector<std::string>{"S"}
                                                              : std::vector<std::string>{"M", "S"}),
                             {.home_row = home_row}))
      << game.Screen();
  const auto cells = game.Cells();
  // Dark grey on blue; on a monochrome screen plain white on black.
  const int fg = colour ? 8 : 7;
  const int bg = colour ? 4 : 0;
  for (int n = 1; n <= 9; ++n) {
    const std::string digit(1, static_cast<char>('0' + n));
    const testing::StyledCell& row = GameTerminal::CellAt(cells, 2 * n + 2, 74);
    EXPECT_EQ(row.text, digit) << game.Screen();
    EXPECT_EQ(row.fg, fg);
    EXPECT_EQ(row.bg, bg);
    // The board's own closing blank stays blank.
    EXPECT_EQ(GameTerminal::CellAt(cells, 2 * n + 2, 73).text, " ");
    const testing::StyledCell& col = GameTerminal::CellAt(cells, 21, 5 * n + 26);
    EXPECT_EQ(col.text, digit) << game.Screen();
    EXPECT_EQ(col.fg, fg);
    EXPECT_EQ(col.bg, bg);
  }
  EXPECT_EQ(game.Line(4).substr(25, 2), " 9") << "WHITE's count keeps its place";
  EXPECT_EQ(game.Line(20).substr(25, 2), "16") << "BLACK's count keeps its place";
  // WHITE's man at the square labelled row 3, column 5 moves along row 3 to column 2.
  ASSERT_EQ(GameTerminal::Square(cells, 3, 5).shows, testing::SquareShows::Man);
  ASSERT_TRUE(game.TypeMove("3532")) << game.Screen();
  ASSERT_TRUE(game.WaitFor("3,5->3,2")) << game.Screen();
  EXPECT_EQ(GameTerminal::Square(game.Cells(), 3, 2).shows, testing::SquareShows::Man);
  EXPECT_EQ(GameTerminal::Square(game.Cells(), 3, 5).shows, testing::SquareShows::Empty);
  ASSERT_TRUE(game.Answer("F1=QUIT", {"F1"}, "QUIT?")) << game.Screen();
  game.Pane().SendKeys({"y"});
  EXPECT_EQ(game.ExitStatus(), 0) << game.Screen();
}

INSTANTIATE_TEST_SUITE_P(ColourAndMonochromeBothWays, CoordinatesAtTheTerminal,
                         ::testing::Combine(::testing::Bool(), ::testing::Values("1", "2")));

}  // namespace
}  // namespace velmoran
