// Captures: custodial capture of men in each direction and order, one capture a move,
// the king surrounded on, beside and away from the throne, the KingAssists option, and
// what never helps a capture.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "play/working_levels.h"
#include "play/game_position.h"
#include "shell/program_state.h"
#include "support/rules_board.h"

namespace velmoran {
namespace {

using testing_support::SetUpPieces;

// Plays single moves on boards with a few pieces and compares the outcome with a position worked
// out in the test. Each table case goes through fast_board::MakeMove and UndoMove first and then
// through MakeMove on Game.BoardStack[1], with one expected position for both. The later tests
// cover the capture finders, a count already at zero, a captured king copied to the next ply, and
// the screen staying as it was. Game is shared, so it is reset, given its pieces and only then
// read through GameRules and PlyBoard.
struct CaptureCase {
  const char* name;
  const char* pieces;
  bool king_assists;
  int side;
  int move;           // fr fc tr tc as four digits
  const char* taken;  // "rc" of the removed piece, or "" for none
};

void PrintTo(const CaptureCase& c, std::ostream* os) {
  *os << c.pieces;
}

// A piece is a letter, its row and its column, with # for BLOCKED: in the first case BLACK goes
// from (3, 1) to (3, 3) and takes the man on (3, 4) against the man on (3, 5). Where two captures
// are possible, the cases fix the order: row before column, lower column before higher, man before
// king.
const std::vector<CaptureCase> kCases = {
    {"row, higher column", "B31 W34 B35", false, 2, 3133, "34"},
    {"row, lower column", "B37 W34 B33", false, 2, 3735, "34"},
    {"column, lower row", "B12 W22 B39", false, 2, 3932, "22"},
    {"column, higher row", "B39 W42 B52", false, 2, 3932, "42"},
    {"both sides enclosed: only the lower column", "B34 W35 W37 B38 B16", false, 2, 1636, "35"},
    {"row and column enclosed: only the row", "B31 W32 W43 B53 B13", false, 2, 1333, "32"},
    {"a man and the king: only the man", "K45 B46 B35 W43 B42 B14", false, 2, 1444, "43"},
    {"moving between two enemies is safe", "B33 B35 W14", false, 1, 1434, ""},
    {"the edge is no far piece", "W11 B32", false, 2, 3212, ""},
    {"the throne is no far piece", "W54 B13", false, 2, 1353, ""},
    {"BLOCKED is no far piece", "W34 #35 B13", false, 2, 1333, ""},
    {"WHITE takes a BLACK man", "W31 B32 W13", false, 1, 1333, "32"},
    {"a king move takes nothing without the option", "K52 B57 W58", false, 1, 5256, ""},
    {"a king move takes with the option", "K52 B57 W58", true, 1, 5256, "57"},
    {"the king is no far piece without the option", "K58 B57 W16", false, 1, 1656, ""},
    {"the king is a far piece with the option", "K58 B57 W16", true, 1, 1656, "57"},
    {"king in the open, open on the other line", "K34 B33 B15", false, 2, 1535, ""},
    {"king in the open, hemmed on the other line", "K34 B33 B24 B44 B15", false, 2, 1535, "34"},
    {"king beside the throne: three men", "K45 B46 B35 B14", false, 2, 1444, "45"},
    {"king beside the throne: the mover must enclose", "K45 B44 B46 B15", false, 2, 1535, ""},
    {"king on the throne: four men", "K55 B45 B54 B56 B69", false, 2, 6965, "55"},
    {"king on the throne: three are not enough", "K55 B45 B54 B69", false, 2, 6965, ""},
    {"BLOCKED beside the king protects it", "K34 B33 #24 B44 B15", false, 2, 1535, ""},
    {"off the board hems the king", "K15 B14 B25 B17", false, 2, 1716, "15"},
    {"the option does not change the king's capture", "K34 B33 B24 B44 B15", true, 2, 1535, "34"},
};

class Captures : public ::testing::TestWithParam<CaptureCase> {
 protected:
  void SetUp() override { ResetProgramState(); }
};

TEST_P(Captures, RemoveExactlyTheStatedPiece) {
  const CaptureCase& c = GetParam();
  Game.KingAssists = c.king_assists;
  SetUpPieces(c.pieces, c.side);
  // 1636 splits into row 1, column 6 to row 3, column 6, which works because rows and columns have
  // one digit.
  const int fr = c.move / 1000, fc = c.move / 100 % 10, tr = c.move / 10 % 10, tc = c.move % 10;
  ASSERT_TRUE(IsLegalMove(1, c.side, fr, fc, tr, tc));

  // Row 0 of a position holds no squares but the piece counts and the king's square, so a capture
  // or a king move must change it as well.
  Position expected = Game.BoardStack[1];
  expected[tr][tc] = expected[fr][fc];
  expected[fr][fc] = EMPTY;
  const std::string taken = c.taken;
  const int opp_count = Opponent(c.side) == WHITE ? WHITE_COUNT : BLACK_COUNT;
  if (!taken.empty()) {
    const int r = taken[0] - '0', col = taken[1] - '0';
    // Must be read before the square is emptied. A captured king lowers WHITE's count like a man
    // and also sets its recorded square to 0, 0.
    const bool king = expected[r][col] == WHITE_KING;
    expected[r][col] = EMPTY;
    expected[0][opp_count] -= 1;
    if (king) expected[0][KING_ROW] = expected[0][KING_COL] = 0;
  }
  // Covers the cases where the king itself moves: after 5256 the header must name (5, 6).
  if (expected[tr][tc] == WHITE_KING) {
    expected[0][KING_ROW] = static_cast<int16_t>(tr);
    expected[0][KING_COL] = static_cast<int16_t>(tc);
  }
  // The fast board makes the same move, and taking it back restores the board exactly,
  // capture included.
  const fast_board::Rules rules = GameRules();
  fast_board::Board board = PlyBoard(1);
  const fast_board::Board before = board;
  fast_board::Undo undo;
  fast_board::MakeMove(board, rules, c.side, fr, fc, tr, tc, undo);
  EXPECT_EQ(fast_board::ToPosition(board, Game.BoardStack[1], rules), expected);
  fast_board::UndoMove(board, undo);
  EXPECT_EQ(fast_board::ToPosition(board, Game.BoardStack[1], rules),
            fast_board::ToPosition(before, Game.BoardStack[1], rules));

  // Comes last because it changes BoardStack[1] in place, while the fast board checks above still
  // read the position before the move from it.
  MakeMove(1, c.side, fr, fc, tr, tc);
  EXPECT_EQ(Game.BoardStack[1], expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Captures, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<CaptureCase>& info) {
                           std::string n;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "row, higher column" becomes "row__higher_column". Names
                           // must still differ after this.
                           for (const char* p = info.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

TEST(CaptureFinds, ReportTheEnclosedPieceAndItsPlace) {
  ResetProgramState();
  SetUpPieces("B31 W32 K43 B53 B33");
  const fast_board::Rules rules = GameRules();
  const fast_board::Board board = PlyBoard(1);
  // The result is the column of the enclosed piece, here the man on (3, 2) between (3, 1) and (3,
  // 3); 0 means none.
  EXPECT_EQ(fast_board::RowCapture(board, rules, BLACK, 3, 3, 1), 2);
  EXPECT_EQ(fast_board::ColumnCapture(board, rules, BLACK, 3, 3, 1), 0);  // the king is no man
  // With 100 as the last argument the king is looked for: it stands on row 4 between the men on
  // (3, 3) and (5, 3).
  EXPECT_EQ(fast_board::ColumnCapture(board, rules, BLACK, 3, 3, 100), 4);
  int king_row = 0, king_col = 0;
  // (4, 2) and (4, 4) are open.
  EXPECT_FALSE(fast_board::KingEnclosed(board, rules, BLACK, 3, 3, king_row, king_col));
}

TEST(CaptureCounts, NeverFallBelowZero) {
  ResetProgramState();
  SetUpPieces("B31 W34 B35");
  // Makes the header disagree with the board on purpose: the man is still there to be taken, but
  // the count has nothing left to lose.
  Game.BoardStack[1][0][WHITE_COUNT] = 0;
  MakeMove(1, BLACK, 3, 1, 3, 3);
  EXPECT_EQ(Game.BoardStack[1][3][4], EMPTY);
  EXPECT_EQ(Game.BoardStack[1][0][WHITE_COUNT], 0);
}

TEST(CaptureOfTheKing, LastsIntoEveryPlyCopiedFromIt) {
  ResetProgramState();
  SetUpPieces("K34 B33 B24 B44 B15", BLACK);
  // Closes the last open side of the king on (3, 4). It was WHITE's only piece, so the count
  // copied to level 2 is 0.
  MakeMove(1, BLACK, 1, 5, 3, 5);
  CopyLevelDown(2);
  EXPECT_EQ(Game.BoardStack[2][0][KING_ROW], 0);
  EXPECT_EQ(Game.BoardStack[2][0][KING_COL], 0);
  EXPECT_EQ(Game.BoardStack[2][0][WHITE_COUNT], 0);
}

}  // namespace
}  // namespace velmoran

namespace velmoran {
namespace {

// Making and taking back a move is pure board work: it never draws, even with the search
// display on (the search's observer redraws the ply), and the board is whole again.
TEST(UndoMoveDisplay, NeverDraws) {
  VirtualPlatform vp;
  ResetProgramState();
  vp.Install();
  testing_support::SetUpPieces("B31 W34 B35 K77");
  CopyLevelDown(2);
  const TextScreen before = sys::Screen();
  for (const int mode : {0, 1, 2}) {
    Game.SearchDisplayMode = static_cast<int16_t>(mode);
    const fast_board::Rules rules = GameRules();
    fast_board::Board board = PlyBoard(2);
    fast_board::Undo undo;
    // Works on a local board; BoardStack[2] is not written, so every mode starts from the same
    // position.
    fast_board::MakeMove(board, rules, BLACK, 3, 1, 3, 3, undo);
    EXPECT_EQ(board.count[WHITE], 1);  // the man on (3, 4) is taken
    fast_board::UndoMove(board, undo);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(sys::Screen().RowText(row), before.RowText(row));
    EXPECT_EQ(fast_board::ToPosition(board, Game.BoardStack[2], rules), Game.BoardStack[1]);
  }
}

}  // namespace
}  // namespace velmoran
