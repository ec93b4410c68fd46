// Squares and moves in the two notations: algebraic, fixed to the board, and the screen's
// digits, which follow the home row as the game's screen does.
#include "rules/algebraic_notation.h"

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "display/screen_map.h"
#include "play/game_board_view.h"
#include "shell/program_state.h"

namespace velmoran {
namespace {

TEST(AlgebraicNotation, ColumnsAreLettersFromTheLeftAndRowsCountFromWhitesHomeEdge) {
  struct Case {
    MoveRecord move;
    const char* screen;  // with WHITE's home row at the top
    const char* algebraic;
  };
  const Case cases[] = {
      {{1, 3, 5, 3, 8}, "3,5->3,8", "e3-h3"},
      {{1, 1, 1, 9, 1}, "1,1->9,1", "a1-a9"},
      {{1, 9, 9, 9, 4}, "9,9->9,4", "i9-d9"},
      {{1, 5, 2, 1, 2}, "5,2->1,2", "b5-b1"},
  };
  ResetProgramState();
  for (const Case& c : cases) {
    EXPECT_EQ(MoveNotation(c.move, Coords::Screen), c.screen);
    EXPECT_EQ(MoveNotation(c.move, Coords::Algebraic), c.algebraic);
    EXPECT_EQ(ParseMoveNotation(c.screen, Coords::Screen), c.move) << c.screen;
    EXPECT_EQ(ParseMoveNotation(c.algebraic, Coords::Algebraic), c.move) << c.algebraic;
  }
  EXPECT_EQ(ParseMoveNotation("E3-H3", Coords::Algebraic), (MoveRecord{1, 3, 5, 3, 8}));
}

// Row 1 is WHITE's home edge whichever way the screen shows the board: with WHITE's home
// row at the bottom the screen's row 9 is board row 1, which algebraic notation calls 1.
TEST(AlgebraicNotation, RowNumbersDoNotFollowTheScreen) {
  ResetProgramState();
  Game.WhiteHomeAtBottom = true;
  EXPECT_EQ(DisplayRow(GameBoardView(), 1), 9);
  EXPECT_EQ(SquareNotation(1, 4, Coords::Algebraic), "d1");
  Game.WhiteHomeAtBottom = false;
  EXPECT_EQ(SquareNotation(1, 4, Coords::Algebraic), "d1");
}

// The screen's digits are those the player typed: 3532 with WHITE's home row at the
// bottom moves the man of board row 7 (e7-b7), and reads back as typed.
TEST(ScreenNotation, RowsFollowTheHomeRowAsTheGamesScreenDoes) {
  ResetProgramState();
  Game.Rows = Game.Cols = 9;
  for (const bool bottom : {false, true}) {
    Game.WhiteHomeAtBottom = bottom;
    const ScreenRows screen{9, bottom};
    const auto typed = ParseMoveNotation("3,5->3,2", Coords::Screen, screen);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->FromRow, DisplayRow(GameBoardView(), 3));
    EXPECT_EQ(MoveNotation(*typed, Coords::Screen, screen), "3,5->3,2");
    EXPECT_EQ(MoveNotation(*typed, Coords::Algebraic, screen), bottom ? "e7-b7" : "e3-b3");
  }
}

// The notation reads only the rows it is handed, never the game's record: a restored
// board of five rows mirrors within its five, and a row past them is no square.
TEST(ScreenNotation, CountsTheRowsItIsHanded) {
  ResetProgramState();
  Game.Rows = 9;
  Game.WhiteHomeAtBottom = false;
  const ScreenRows short_board{5, true};
  EXPECT_EQ(SquareNotation(1, 2, Coords::Screen, short_board), "5,2");
  EXPECT_EQ(SquareNotation(5, 2, Coords::Screen, short_board), "1,2");
  EXPECT_EQ(ParseMoveNotation("5,2->4,2", Coords::Screen, short_board),
            (MoveRecord{1, 1, 2, 2, 2}));
  EXPECT_FALSE(ParseMoveNotation("6,2->4,2", Coords::Screen, short_board));
  EXPECT_EQ(ParseMoveNotation("6,2->4,2", Coords::Screen, ScreenRows{9, true}),
            (MoveRecord{1, 4, 2, 6, 2}));
}

TEST(AlgebraicNotation, MalformedTextIsNoMove) {
  for (const char* text : {"", "e3", "e3-", "-e3", "e3-h", "e3h3", "j3-h3", "e0-e1", "e3-e10",
                           "e3--e4", "e3-e4 ", " e3-e4", "3,5->3,8", "e3->e4"})
    EXPECT_FALSE(ParseMoveNotation(text, Coords::Algebraic)) << text;
  for (const char* text :
       {"", "3,5", "3,5->", "3,5-3,8", "0,5->3,5", "3,5->3,10", "35->38", "e3-h3", "3,5->3,8->3,9"})
    EXPECT_FALSE(ParseMoveNotation(text, Coords::Screen)) << text;
  EXPECT_FALSE(ParseCoords("Screen"));
  EXPECT_FALSE(ParseCoords("board"));
  EXPECT_EQ(ParseCoords("screen"), Coords::Screen);
  EXPECT_EQ(ParseCoords("algebraic"), Coords::Algebraic);
}

}  // namespace
}  // namespace velmoran
