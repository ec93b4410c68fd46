// Position evaluation: side values, leaf scores and the per-turn figures.
#include "search/evaluation.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/random_source.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "play/game_position.h"
#include "play/side_figures.h"
#include "play/side_scores.h"
#include "play/working_levels.h"
#include "shell/program_state.h"
#include "support/rules_board.h"

namespace velmoran {
namespace {

using testing_support::SetUpPieces;

class Evaluation : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    vp_.Install();
    SeedRandom(5);
  }
  VirtualPlatform vp_;
};

TEST_F(Evaluation, InitialPositionScores56And55AndShows2951) {
  NewGamePosition();
  ComputeSideScores();
  EXPECT_EQ(Game.Mobility[Side::WHITE], 56);
  EXPECT_EQ(Game.Mobility[Side::BLACK], 80);
  EXPECT_EQ(Game.SideScore[Side::WHITE], 56);
  EXPECT_EQ(Game.SideScore[Side::BLACK], 55);
  EXPECT_EQ(Game.SideToMove, WHITE);
  const TextScreen& s = sys::Screen();
  EXPECT_EQ(s.RowText(6).substr(21, 6), "    56");
  EXPECT_EQ(s.RowText(18).substr(21, 6), "  2951");
  EXPECT_EQ(AttrFg(s.AttrAt(6, 27)), Game.WhiteColour);
  EXPECT_EQ(AttrFg(s.AttrAt(18, 27)), Game.BlackColour);
  EXPECT_EQ(s.Foreground(), Game.NormalColour);
}

// The figures a decided game leaves beside the board, as the instructions tell them:
// BLACK's shown with 2896 added to its 32767 or -32767.
TEST_F(Evaluation, ADecidedGameShowsTheWinnersAndTheLosersFigures) {
  Game.Rows = Game.Cols = 9;
  Game.ThroneRow = Game.ThroneCol = 5;
  SetUpPieces("K15 W35 B55 B77");  // the king on an edge: WHITE has won
  ComputeSideScores();
  EXPECT_EQ(sys::Screen().RowText(6).substr(21, 6), " 32767");
  EXPECT_EQ(sys::Screen().RowText(18).substr(21, 6), "-29871");
  SetUpPieces("W35 B55 B77");  // no king: BLACK has captured him
  ComputeSideScores();
  EXPECT_EQ(sys::Screen().RowText(6).substr(21, 6), "-32767");
  EXPECT_EQ(sys::Screen().RowText(18).substr(21, 6), " 35663");
}

TEST_F(Evaluation, SideScoresOfBlackToMoveLeaveSideToMoveAndLevelOne) {
  NewGamePosition();
  Game.SideToMove = BLACK;
  ComputeSideScores();
  EXPECT_EQ(Game.SideToMove, BLACK);
  EXPECT_EQ(Game.LevelSide[1], BLACK);
  EXPECT_EQ(Game.BoardStack[1][5][5], WHITE_KING);
  EXPECT_EQ(Game.SideScore[Side::WHITE], 56);
  EXPECT_EQ(Game.SideScore[Side::BLACK], 55);
}

struct EvalCase {
  const char* name;
  const char* pieces;
  int white_moves;  // Mobility(1) and Mobility(2) as the caller filled them
  int black_moves;
  int white_value;
  int black_value;
  int leaf_white;  // EvaluateLeaf with WHITE to move, then BLACK
  int leaf_black;
};

void PrintTo(const EvalCase& c, std::ostream* os) {
  *os << c.pieces;
}

// Closeness of a BLACK man: 1000 beside the king, otherwise 280 - 10 * distance, and
// 500 less on the king's row or column. Material: 16 own - 9 other, WHITE's times ten.
const std::vector<EvalCase> kEvalCases = {
    {"king on an edge", "K15 W35 B55", 10, 20, 32767, -32767, 32767, -32767},
    {"king in a corner", "K99 B55", 10, 20, 32767, -32767, 32767, -32767},
    {"king gone", "W35 B55", 10, 20, -32767, 32767, -32767, 32767},
    {"two open roads", "K55 W45 W65", 10, 20, 32766, 20, 32746, -32746},
    {"one open road", "K55 W45 W65 W54", 10, 20, 32765, 20, 32745, -32745},
    {"BLOCKED leaves a road open", "K55 W45 W65 W54 #57", 10, 20, 32765, 20, 32745, -32745},
    // 32765 - (-260) would pass 32766: brought back, since nothing is decided.
    {"open road against a negative BLACK value", "K55 W45 W65 W54 B51", 0, 0, 32765, -260, 32766,
     -32766},
    // B54 beside: 1000; B44 diagonal: 260; B57 two away on the row: -240.
    {"closeness terms", "K55 B54 B44 B57 W35 W75", 10, 20, 220, 1061, -841, 841},
    {"one WHITE man more", "K55 B54 B44 B57 W35 W75 W11", 10, 20, 380, 1052, -672, 672},
    {"a far man off the king's lines", "K55 W45 W65 W54 W56 B11", 0, 0, 10 * (80 - 9),
     200 + 16 - 45, 710 - 171, 171 - 710},
    {"no BLACK pieces", "K55 W45 W65 W54 W56", 3, 4, 3 + 10 * 80, 4 - 45, 803 + 41, -41 - 803},
};

class EvaluationTable : public ::testing::TestWithParam<EvalCase> {
 protected:
  void SetUp() override { ResetProgramState(); }
};

TEST_P(EvaluationTable, SideValuesAndLeafScores) {
  const EvalCase& c = GetParam();
  SetUpPieces(c.pieces);
  Game.Mobility[Side::WHITE] = static_cast<int16_t>(c.white_moves);
  Game.Mobility[Side::BLACK] = static_cast<int16_t>(c.black_moves);
  EXPECT_EQ(EvaluateSide(1, WHITE), c.white_value);
  EXPECT_EQ(EvaluateSide(1, BLACK), c.black_value);
  fast_board::Board board = PlyBoard(1);
  const int white = c.white_moves, black = c.black_moves;
  EXPECT_EQ(EvaluateLeaf(board, GameRules(), WHITE, white, black), c.leaf_white);
  EXPECT_EQ(EvaluateLeaf(board, GameRules(), BLACK, white, black), c.leaf_black);
}

INSTANTIATE_TEST_SUITE_P(Table, EvaluationTable, ::testing::ValuesIn(kEvalCases),
                         [](const ::testing::TestParamInfo<EvalCase>& info) {
                           std::string n;
                           for (const char* p = info.param.name; *p; ++p)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

}  // namespace
}  // namespace velmoran
