// Squares and moves in the two notations of velmoran-engine.
#include "rules/algebraic_notation.h"

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "display/screen_map.h"
#include "shell/program_state.h"

namespace velmoran {
namespace {

TEST(AlgebraicNotation, ColumnsAreLettersFromTheLeftAndRowsCountFromWhitesHomeEdge) {
  struct Case {
    MoveRecord move;
    const char* board;
    const char* algebraic;
  };
  const Case cases[] = {
      {{1, 3, 5, 3, 8}, "3,5->3,8", "e3-h3"},
      {{1, 1, 1, 9, 1}, "1,1->9,1", "a1-a9"},
      {{1, 9, 9, 9, 4}, "9,9->9,4", "i9-d9"},
      {{1, 5, 2, 1, 2}, "5,2->1,2", "b5-b1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MoveNotation(c.move, Coords::Board), c.board);
    EXPECT_EQ(MoveNotation(c.move, Coords::Algebraic), c.algebraic);
    EXPECT_EQ(ParseMoveNotation(c.board, Coords::Board), c.move) << c.board;
    EXPECT_EQ(ParseMoveNotation(c.algebraic, Coords::Algebraic), c.move) << c.algebraic;
  }
  EXPECT_EQ(ParseMoveNotation("E3-H3", Coords::Algebraic), (MoveRecord{1, 3, 5, 3, 8}));
}

// Row 1 is WHITE's home edge whichever way the screen shows the board: with WHITE's home
// row at the bottom the screen's row 9 is board row 1, which algebraic notation calls 1.
TEST(AlgebraicNotation, RowNumbersDoNotFollowTheScreen) {
  ResetProgramState();
  Game.WhiteHomeAtBottom = -1;
  EXPECT_EQ(DisplayRow(1), 9);
  EXPECT_EQ(SquareNotation(1, 4, Coords::Algebraic), "d1");
  Game.WhiteHomeAtBottom = 0;
  EXPECT_EQ(SquareNotation(1, 4, Coords::Algebraic), "d1");
}

TEST(AlgebraicNotation, MalformedTextIsNoMove) {
  for (const char* text : {"", "e3", "e3-", "-e3", "e3-h", "e3h3", "j3-h3", "e0-e1", "e3-e10",
                           "e3--e4", "e3-e4 ", " e3-e4", "3,5->3,8", "e3->e4"})
    EXPECT_FALSE(ParseMoveNotation(text, Coords::Algebraic)) << text;
  for (const char* text :
       {"", "3,5", "3,5->", "3,5-3,8", "0,5->3,5", "3,5->3,10", "35->38", "e3-h3", "3,5->3,8->3,9"})
    EXPECT_FALSE(ParseMoveNotation(text, Coords::Board)) << text;
  EXPECT_FALSE(ParseCoords("Board"));
  EXPECT_EQ(ParseCoords("algebraic"), Coords::Algebraic);
}

}  // namespace
}  // namespace velmoran
