#include <gtest/gtest.h>

#include "core/game_state.h"
#include "display/board_display.h"
#include "display/side_messages.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "play/game_palette.h"
#include "play/game_position.h"
#include "support/display_setup.h"
#include "support/screen_assertions.h"
#include "support/virtual_fixture.h"

namespace velmoran {
namespace {

using testing::CellsInColours;
using testing::CellText;
using testing::CellUtf8;

class BoardDisplay : public testing::OnColourDisplay {
 protected:
  void SetUp() override {
    // The display has to be set up before the starting position is laid out in Game.GameBoard,
    // which most tests then draw or alter.
    OnColourDisplay::SetUp();
    NewGamePosition();
  }
  // The board's shape the screen is handed; the colours are those of the settings.
  BoardView view_;
};

const std::string kSmallSquares = "\xFE\xFE\xFE";

TEST_F(BoardDisplay, InitialPositionWithWhiteHomeAtTop) {
  DrawBoard(view_, GamePalette(), Game.GameBoard);
  // Board row 1: BLACK men at columns 4..6.
  for (int col : {45, 50, 55}) {
    EXPECT_EQ(CellText(4, col, 3), kSmallSquares) << col;
    EXPECT_TRUE(CellsInColours(4, col, 3, 4, 1));
  }
  // Columns 29 to 45: three empty squares, each a three-cell block with a blank on both sides,
  // then the first cell of the man on board column 4, at 25 + 5 * 4 = 45.
  EXPECT_EQ(CellText(4, 29, 17), " \xDB\xDB\xDB  \xDB\xDB\xDB  \xDB\xDB\xDB  \xFE");
  EXPECT_TRUE(CellsInColours(4, 30, 3, 7, 1));
  EXPECT_EQ(CellUtf8(12, 50, 3), "≡K≡");
  EXPECT_TRUE(CellsInColours(12, 50, 3, 3, 1));
  // WHITE's men beside the king.
  EXPECT_EQ(CellText(12, 40, 3), kSmallSquares);
  EXPECT_TRUE(CellsInColours(12, 40, 3, 3, 1));
  // Each count is right-aligned in columns 26 and 27 and drawn in its side's colour.
  EXPECT_EQ(CellText(4, 26, 2), " 9");
  EXPECT_TRUE(CellsInColours(4, 26, 2, 3, 1));
  EXPECT_EQ(CellText(20, 26, 2), "16");
  EXPECT_TRUE(CellsInColours(20, 26, 2, 4, 1));
  EXPECT_EQ(SideMessagePosition(view_, Side::WHITE).line, 2);
  EXPECT_EQ(SideMessagePosition(view_, Side::BLACK).line, 22);
  EXPECT_EQ(SideMessagePosition(view_, Side::BLACK).col, 29);
  // Drawing must end with the plain colours current again, or text printed next would take on a
  // piece's colour.
  EXPECT_EQ(sys::Screen().Foreground(), 7);
  EXPECT_EQ(sys::Screen().Background(), 1);
}

TEST_F(BoardDisplay, WhiteHomeAtBottomTurnsTheBoardUpsideDown) {
  view_.white_home_at_bottom = true;
  Game.GameBoard[2][1] = WHITE_MAN;  // an odd piece to show the rows swap, not the columns
  DrawBoard(view_, GamePalette(), Game.GameBoard);
  for (int col : {45, 50, 55}) EXPECT_EQ(CellText(20, col, 3), kSmallSquares);
  EXPECT_EQ(CellText(18, 30, 3), kSmallSquares);
  EXPECT_TRUE(CellsInColours(18, 30, 3, 3, 1));
  EXPECT_EQ(CellText(4, 30, 3), "\xDB\xDB\xDB");
  EXPECT_EQ(CellUtf8(12, 50, 3), "≡K≡");
  // The counts stay where they were: WHITE's the upper one.
  EXPECT_EQ(CellText(4, 26, 2), "10");
  EXPECT_TRUE(CellsInColours(4, 26, 2, 3, 1));
  EXPECT_EQ(CellText(20, 26, 2), "16");
  // Unlike the counts, the message lines change places along with the home rows.
  EXPECT_EQ(SideMessagePosition(view_, Side::WHITE).line, 22);
  EXPECT_EQ(SideMessagePosition(view_, Side::BLACK).line, 2);
}

TEST_F(BoardDisplay, MonochromePieces) {
  testing::UseDisplay(false);
  DrawBoard(view_, GamePalette(), Game.GameBoard);
  EXPECT_EQ(CellText(4, 45, 3), kSmallSquares);
  // Without hues the sides differ by brightness alone: 7 for BLACK, 15 for WHITE.
  EXPECT_TRUE(CellsInColours(4, 45, 3, 7, 0));  // BLACK plain
  EXPECT_EQ(CellText(12, 40, 3), kSmallSquares);
  EXPECT_TRUE(CellsInColours(12, 40, 3, 15, 0));  // WHITE bright
  EXPECT_TRUE(CellsInColours(12, 50, 3, 15, 0));
  EXPECT_TRUE(CellsInColours(4, 30, 3, 7, 0));
  EXPECT_TRUE(CellsInColours(4, 29, 1, 7, 0));
}

TEST_F(BoardDisplay, AltMonoPiecesChangeOnlyWhiteMen) {
  // The option stays on for both drawings; only the second, on the monochrome display, may show
  // the other picture for WHITE's men. The king and BLACK's men keep theirs.
  Game.AltMonoPieces = true;
  DrawBoard(view_, GamePalette(), Game.GameBoard);
  EXPECT_EQ(CellText(12, 40, 3), kSmallSquares) << "colour display keeps the squares";
  testing::UseDisplay(false);
  DrawBoard(view_, GamePalette(), Game.GameBoard);
  EXPECT_EQ(CellUtf8(12, 40, 3), "┴┼┌");
  EXPECT_TRUE(CellsInColours(12, 40, 3, 15, 0));
  EXPECT_EQ(CellUtf8(12, 50, 3), "≡K≡");
  EXPECT_EQ(CellText(4, 45, 3), kSmallSquares);
}

// One square to draw: the code put on the board, the kind of display, and the picture and colours
// expected for it.
struct SquareCase {
  int16_t code;
  bool colour;
  std::string picture;
  int fg;
  int bg;
};

// GoogleTest finds this function by its name and argument type and uses it to describe a case in
// its messages. It has to stay in the namespace of SquareCase to be found.
void PrintTo(const SquareCase& sc, std::ostream* os) {
  *os << "code " << sc.code << (sc.colour ? " in colour" : " in monochrome");
}

// Building on BoardDisplay gives each case a new starting position, so the code stored by one case
// is not seen by another.
class SquarePictures : public BoardDisplay, public ::testing::WithParamInterface<SquareCase> {};

TEST_P(SquarePictures, DrawsPictureAndGapsInTheirColours) {
  const SquareCase& sc = GetParam();
  testing::UseDisplay(sc.colour);
  Game.GameBoard[3][2] = sc.code;
  DrawSquare(view_, GamePalette(), Game.GameBoard, 3, 2);
  EXPECT_EQ(CellText(8, 34, 5), " " + sc.picture + " ");
  EXPECT_TRUE(CellsInColours(8, 35, 3, sc.fg, sc.bg));
  const int gap_bg = sc.colour ? 1 : 0;
  EXPECT_TRUE(CellsInColours(8, 34, 1, 7, gap_bg));
  EXPECT_TRUE(CellsInColours(8, 38, 1, 7, gap_bg));
  // The lines above and below the square get one blank each, at its leftmost column; these are the
  // anchor blanks.
  EXPECT_TRUE(CellsInColours(7, 34, 1, 7, gap_bg));
  EXPECT_TRUE(CellsInColours(9, 34, 1, 7, gap_bg));
}

INSTANTIATE_TEST_SUITE_P(Codes, SquarePictures,
                         ::testing::Values(SquareCase{EMPTY, true, "\xDB\xDB\xDB", 7, 1},
                                           SquareCase{BLACK_MAN, true, "\xFE\xFE\xFE", 4, 1},
                                           SquareCase{WHITE_KING, true, "\xF0K\xF0", 3, 1},
                                           SquareCase{BLACK_KING, true, "\xF0K\xF0", 4, 1},
                                           SquareCase{BLACK_KING, false, "\xF0K\xF0", 7, 0},
                                           SquareCase{BLOCKED, true, "XXX", 15, 1},
                                           SquareCase{BLOCKED, false, "XXX", 0, 7}),
                         [](const ::testing::TestParamInfo<SquareCase>& info) {
                           // Test names may hold only letters, digits and underscores and must
                           // differ within the suite. A code that has no branch here becomes
                           // "unknown", and two such cases on the same kind of display would
                           // clash.
                           const char* code = "unknown";
                           switch (info.param.code) {
                             case EMPTY: code = "EMPTY"; break;
                             case BLACK_MAN: code = "BLACK_MAN"; break;
                             case WHITE_KING: code = "WHITE_KING"; break;
                             case BLACK_KING: code = "BLACK_KING"; break;
                             case BLOCKED: code = "BLOCKED"; break;
                           }
                           return std::string(code) + (info.param.colour ? "_colour" : "_mono");
                         });

TEST_F(BoardDisplay, UnknownCodeLeavesThePictureCells) {
  sys::Screen().Locate(8, 35);
  sys::Screen().SetColour(5, 2);
  sys::Screen().Print("abc");
  // No piece has the code 7. The three picture cells then keep both their text and their colours,
  // while the gaps around them are still drawn.
  Game.GameBoard[3][2] = 7;
  DrawSquare(view_, GamePalette(), Game.GameBoard, 3, 2);
  EXPECT_EQ(CellText(8, 34, 5), " abc ");
  EXPECT_TRUE(CellsInColours(8, 35, 3, 5, 2));
  EXPECT_TRUE(CellsInColours(8, 38, 1, 7, 1));
}

// DrawBoard runs at every search node: it may touch the board and the two counts only.
TEST_F(BoardDisplay, DrawBoardWritesOnlyTheBoardAndTheCounts) {
  TextScreen& screen = sys::Screen();
  // Dots in an unusual colour pair fill the screen beforehand, so that even a blank written by
  // DrawBoard differs from what was there.
  screen.SetColour(2, 5);
  for (int row = 1; row <= 25; ++row) {
    screen.Locate(row, 1);
    // The last line gets only 79 characters: filling its final cell could scroll the screen.
    screen.Print(std::string(row == 25 ? 79 : 80, '.'));
  }
  // A full copy of the screen, not a reference, so it keeps the state from before the drawing.
  const TextScreen before = screen;
  DrawBoard(view_, GamePalette(), Game.GameBoard);
  int changed = 0;
  for (int row = 1; row <= 25; ++row) {
    for (int col = 1; col <= 80; ++col) {
      if (screen.CellAt(row, col) == before.CellAt(row, col)) continue;
      ++changed;
      const bool board = row >= 3 && row <= 21 && col >= 29 && col <= 73;
      const bool counts = (row == 4 || row == 20) && (col == 26 || col == 27);
      EXPECT_TRUE(board || counts) << row << "," << col;
    }
  }
  // 81 middle lines of five cells, ten lines of nine anchor blanks, four count cells.
  EXPECT_EQ(changed, 81 * 5 + 10 * 9 + 4);
  EXPECT_EQ(CellText(3, 30, 4), "....") << "between anchors the gap lines keep what they had";
}

TEST_F(BoardDisplay, DrawBoardRecountsThePosition) {
  Position board = Game.GameBoard;
  // Wrong counts are planted on purpose. Drawing must replace them from the squares: BLACK had 16
  // and lost the man at (1, 4), which makes 15, and the BLOCKED square counts for neither side.
  board[0][WHITE_COUNT] = 0;
  board[0][BLACK_COUNT] = 0;
  board[1][4] = EMPTY;
  board[2][2] = BLOCKED;
  DrawBoard(view_, GamePalette(), board);
  EXPECT_EQ(board[0][WHITE_COUNT], 9);
  EXPECT_EQ(board[0][BLACK_COUNT], 15);
  EXPECT_EQ(CellText(20, 26, 2), "15");
}

TEST_F(BoardDisplay, ShowBoardCopyDrawsThatPositionAndItsOwnCounts) {
  Position level = Game.GameBoard;
  // The false count of 99 must neither be shown nor be corrected in the stored level. Moving one
  // man from (1, 4) to (1, 1) leaves the real number at 16, and that is what appears.
  level[0][BLACK_COUNT] = 99;
  level[1][4] = EMPTY;
  level[1][1] = BLACK_MAN;
  Game.BoardStack[3] = level;
  ShowBoardCopy(view_, GamePalette(), Game.BoardStack[3]);
  EXPECT_EQ(CellText(4, 30, 3), kSmallSquares);
  EXPECT_EQ(CellText(4, 45, 3), "\xDB\xDB\xDB");
  EXPECT_EQ(CellText(20, 26, 2), "16");
  EXPECT_EQ(Game.BoardStack[3][0][BLACK_COUNT], 99) << "the level itself is left alone";
}

TEST_F(BoardDisplay, SmallerRestoredBoardDrawsOnlyItsSquares) {
  // Only the squares inside five rows and four columns are drawn and counted, so BLACK has 4 men
  // here instead of 16, and the last piece line is 2 + 2 * 5 = 12.
  view_.rows = 5;
  view_.cols = 4;
  DrawBoard(view_, GamePalette(), Game.GameBoard);
  EXPECT_EQ(CellText(4, 45, 3), kSmallSquares);  // (1, 4)
  EXPECT_EQ(CellText(4, 50, 3), "   ") << "column 5 is not on this board";
  EXPECT_EQ(CellText(12, 26, 2), " 4") << "BLACK's count goes on the last piece line";
}

// The screen shows what it is handed: a palette and a board's shape of their own draw the
// board so, whatever the game's settings say.
TEST_F(BoardDisplay, DrawsWithTheShapeAndColoursItIsHanded) {
  // This is a copy, so the changed colours reach the drawing only through the argument. Likewise
  // the turned view differs from Game.WhiteHomeAtBottom, and a drawing that read the settings
  // would fail the checks below.
  Palette palette = GamePalette();
  palette.white_side = 5;
  palette.black_side = 2;
  const BoardView turned{.rows = 9, .cols = 9, .white_home_at_bottom = true};
  ASSERT_FALSE(Game.WhiteHomeAtBottom);
  DrawBoard(turned, palette, Game.GameBoard);
  EXPECT_TRUE(CellsInColours(20, 45, 3, 2, 1)) << "BLACK's men at the top of a turned board";
  EXPECT_TRUE(CellsInColours(12, 40, 3, 5, 1)) << "WHITE's men in the colour handed";
  EXPECT_TRUE(CellsInColours(4, 26, 2, 5, 1));
  EXPECT_EQ(SideMessagePosition(turned, Side::WHITE).line, 22);
  EXPECT_EQ(Game.WhiteColour, 3) << "the settings are left alone";
}

}  // namespace
}  // namespace velmoran
