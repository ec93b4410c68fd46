// The board model: the initial position, loading and copying plies, recounting, and
// the mapping of rows to the screen.
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "core/random_source.h"
#include "display/screen_map.h"
#include "play/game_board_view.h"
#include "rules/fast_board.h"
#include "play/working_levels.h"
#include "play/game_position.h"
#include "shell/program_state.h"
#include "support/rules_board.h"

namespace velmoran {
namespace {

class RulesPosition : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    SeedRandom(11);
  }
};

TEST_F(RulesPosition, NewGameHasTheKingOnTheThroneInTheCross) {
  NewGamePosition();
  const Position& b = Game.GameBoard;
  EXPECT_EQ(b[0][WHITE_COUNT], 9);
  EXPECT_EQ(b[0][BLACK_COUNT], 16);
  EXPECT_EQ(b[0][KING_ROW], 0);  // written only by the first executed move
  EXPECT_EQ(b[5][5], WHITE_KING);
  EXPECT_EQ(Game.ThroneRow, 5);
  EXPECT_EQ(Game.ThroneCol, 5);
  EXPECT_EQ(b[1][4], BLACK_MAN);
  EXPECT_EQ(b[5][8], BLACK_MAN);
  EXPECT_EQ(b[3][5], WHITE_MAN);
  EXPECT_EQ(b[1][1], EMPTY);
  LoadGamePosition();
  EXPECT_EQ(Game.BoardStack[0][0][KING_ROW], 5);
  EXPECT_EQ(Game.BoardStack[0][0][KING_COL], 5);
}

TEST_F(RulesPosition, InitialMoveCountsAre56And80) {
  NewGamePosition();
  LoadGamePosition();
  CopyLevelDown(1);
  GenerateMoves(1);
  EXPECT_EQ(Game.MoveCount(1), 56);
  EXPECT_EQ(CountLegalMoves(1, WHITE), 56);
  EXPECT_EQ(CountLegalMoves(1, BLACK), 80);
  for (int m = 1; m <= 56; ++m) EXPECT_EQ(Game.MoveList[1][m].Valid, 1);
}

TEST_F(RulesPosition, LevelSidesAlternateFromPlyTwo) {
  NewGamePosition();
  Game.SideToMove = BLACK;
  LoadGamePosition();
  const std::array<int16_t, PLIES> expected{2, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2};
  EXPECT_EQ(Game.LevelSide, expected);
}

TEST_F(RulesPosition, RecountKeepsKingCellsWhenTheKingIsGoneAndFindsTheLastKing) {
  Game.GameBoard[0][KING_ROW] = 0;
  Game.GameBoard[0][KING_COL] = 0;
  Game.GameBoard[2][2] = BLACK_MAN;
  Game.GameBoard[3][3] = BLOCKED;
  LoadGamePosition();
  EXPECT_EQ(Game.BoardStack[0][0][KING_ROW], 0);
  EXPECT_EQ(Game.BoardStack[0][0][BLACK_COUNT], 1);
  EXPECT_EQ(Game.BoardStack[0][0][WHITE_COUNT], 0);  // BLOCKED counts for neither
  Game.BoardStack[0][4][7] = WHITE_KING;
  Game.BoardStack[0][6][2] = BLACK_KING;
  RecountLevel(0);
  EXPECT_EQ(Game.BoardStack[0][0][KING_ROW], 6);
  EXPECT_EQ(Game.BoardStack[0][0][KING_COL], 2);
  EXPECT_EQ(Game.BoardStack[0][0][BLACK_COUNT], 2);
}

// On a board narrower than five columns the king's column lies beyond the squares;
// the header row still travels whole, so a captured king stays captured.
TEST_F(RulesPosition, NarrowBoardCopiesTheWholeHeaderRow) {
  Game.Rows = 5;
  Game.Cols = 3;
  Game.GameBoard[0][KING_ROW] = 0;
  Game.GameBoard[0][KING_COL] = 0;
  Game.GameBoard[2][2] = BLACK_MAN;
  Game.BoardStack[0][0][KING_COL] = 3;  // stale cells from an earlier use
  Game.BoardStack[1][0][KING_COL] = 3;
  LoadGamePosition();
  EXPECT_EQ(Game.BoardStack[0][0][KING_COL], 0);
  CopyLevelDown(1);
  EXPECT_EQ(Game.BoardStack[1][0][KING_COL], 0);
  Game.GameBoard[0][KING_ROW] = 4;
  Game.GameBoard[0][KING_COL] = 7;
  LoadGamePosition();
  CopyLevelDown(1);
  EXPECT_EQ(Game.BoardStack[1][0][KING_COL], 7);
}

TEST_F(RulesPosition, CopyLevelDownLeavesSquaresOutsideTheBoardAlone) {
  Game.Rows = 4;
  Game.Cols = 4;
  Game.BoardStack[0][2][2] = WHITE_MAN;
  Game.BoardStack[0][6][6] = BLACK_MAN;  // not a square of a 4 x 4 board
  CopyLevelDown(1);
  EXPECT_EQ(Game.BoardStack[1][2][2], WHITE_MAN);
  EXPECT_EQ(Game.BoardStack[1][6][6], EMPTY);
  EXPECT_EQ(Game.BoardStack[1][0][BLACK_COUNT], 0);
}

TEST_F(RulesPosition, DisplayRowMirrorsOnlyWithWhiteHomeAtBottom) {
  EXPECT_EQ(DisplayRow(GameBoardView(), 1), 1);
  EXPECT_EQ(DisplayRow(GameBoardView(), 9), 9);
  Game.WhiteHomeAtBottom = true;
  EXPECT_EQ(DisplayRow(GameBoardView(), 1), 9);
  EXPECT_EQ(DisplayRow(GameBoardView(), 9), 1);
  Game.Rows = 7;
  EXPECT_EQ(DisplayRow(GameBoardView(), 2), 6);
  EXPECT_EQ(DisplayRow(GameBoardView(), DisplayRow(GameBoardView(), 3)), 3);
  EXPECT_EQ(ScreenLine(1), 3);
  EXPECT_EQ(ScreenLine(9), 19);
  EXPECT_EQ(ScreenColumn(1), 29);
  EXPECT_EQ(ScreenColumn(9), 69);
}

TEST_F(RulesPosition, PredicatesFollowTheCellCodes) {
  EXPECT_TRUE(IsPieceOf(WHITE, WHITE_KING));
  EXPECT_TRUE(IsPieceOf(BLACK, BLACK_KING));
  EXPECT_FALSE(IsPieceOf(WHITE, BLOCKED));
  EXPECT_FALSE(IsPieceOf(BLACK, BLOCKED));
  EXPECT_TRUE(IsManOf(BLACK, BLACK_MAN));
  EXPECT_FALSE(IsManOf(WHITE, WHITE_KING));
  EXPECT_TRUE(IsNoPiece(BLOCKED));
  EXPECT_TRUE(IsNoPiece(EMPTY));
  Game.Rows = 7;
  Game.Cols = 5;
  EXPECT_TRUE(IsOnBoard(7, 5));
  EXPECT_FALSE(IsOnBoard(8, 5));
  EXPECT_FALSE(IsOnBoard(7, 6));
  EXPECT_FALSE(IsOnBoard(0, 1));
}

}  // namespace
}  // namespace velmoran

namespace velmoran {
namespace {

// With a king of BLACK on the board, a king move points the header at the moved king,
// while a recount points it at the last king in scan order: a ply copied down after such
// a move names a different king than the ply it was copied from.
TEST(TwoKings, CopyingDownRecountsTheKingAfterAKingMove) {
  ResetProgramState();
  testing_support::SetUpPieces("K55 k46 B11", BLACK);
  EXPECT_EQ(Game.BoardStack[1][0][KING_ROW], 5);
  MakeMove(1, BLACK, 4, 6, 3, 6);
  EXPECT_EQ(Game.BoardStack[1][0][KING_ROW], 3);
  EXPECT_EQ(Game.BoardStack[1][0][KING_COL], 6);
  CopyLevelDown(2);
  EXPECT_EQ(Game.BoardStack[2][0][KING_ROW], 5);
  EXPECT_EQ(Game.BoardStack[2][0][KING_COL], 5);
}

}  // namespace
}  // namespace velmoran
