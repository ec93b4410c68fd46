// Legal moves: the legality test and the order of the generated list.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "core/game_state.h"
#include "core/random_source.h"
#include "rules/move_generation.h"
#include "play/working_levels.h"
#include "play/game_position.h"
#include "shell/program_state.h"
#include "support/rules_board.h"

namespace velmoran {
namespace {

using testing_support::SetUpPieces;

// Tests single moves against IsLegalMove, then the lists that GenerateMoves leaves in
// Game.MoveList, and finally the row and column shuffling behind their order. Positions have to be
// on ply 1 before moves are generated there: SetUpPieces puts them there directly, while a new
// game goes through LoadGamePosition and CopyLevelDown. List order depends on the random draws, so
// the tests check grouping, contents and the number of draws, not a fixed sequence.
struct LegalCase {
  const char* name;
  const char* pieces;
  int side;
  int fr, fc, tr, tc;
  bool legal;
};

// Each piece is a letter with its row and column, and # is a blocked square. The throne is 5,5:
// BLACK may cross it when empty but not stop there, WHITE may stop there, and a piece on it blocks
// the way like any other.
const std::vector<LegalCase> kLegalCases = {
    {"a long rook move", "W22", 1, 2, 2, 2, 9, true},
    {"the king moves any distance", "K55 W11", 1, 5, 5, 9, 5, true},
    {"to its own square", "W22", 1, 2, 2, 2, 2, false},
    {"diagonal", "W22", 1, 2, 2, 3, 3, false},
    {"onto a piece", "W22 B26", 1, 2, 2, 2, 6, false},
    {"onto BLOCKED", "W22 #26", 1, 2, 2, 2, 6, false},
    {"over a piece", "W22 B24", 1, 2, 2, 2, 6, false},
    {"over BLOCKED", "W22 #24", 1, 2, 2, 2, 6, false},
    {"a piece of the other side", "B22", 1, 2, 2, 2, 6, false},
    {"an empty square", "W33", 1, 2, 2, 2, 6, false},
    {"from off the board", "W22", 1, 0, 2, 2, 2, false},
    {"to off the board", "W22", 1, 2, 2, 2, 0, false},
    {"BLACK onto the throne", "B52", 2, 5, 2, 5, 5, false},
    {"BLACK across the empty throne", "B52", 2, 5, 2, 5, 8, true},
    {"a WHITE man onto the throne", "W52", 1, 5, 2, 5, 5, true},
    {"the king back onto the throne", "K54", 1, 5, 4, 5, 5, true},
    {"across the occupied throne", "W52 K55", 1, 5, 2, 5, 8, false},
};

TEST(LegalMoves, Table) {
  for (const LegalCase& c : kLegalCases) {
    ResetProgramState();
    SetUpPieces(c.pieces, c.side);
    EXPECT_EQ(IsLegalMove(1, c.side, c.fr, c.fc, c.tr, c.tc), c.legal) << c.name;
  }
}

TEST(LegalMoves, SquaresOutsideASmallerBoardAreAbsent) {
  ResetProgramState();
  Game.Rows = 5;
  Game.Cols = 6;
  SetUpPieces("W22");
  EXPECT_TRUE(IsLegalMove(1, WHITE, 2, 2, 2, 6));
  EXPECT_FALSE(IsLegalMove(1, WHITE, 2, 2, 2, 7));
  EXPECT_FALSE(IsLegalMove(1, WHITE, 2, 2, 6, 2));
  EXPECT_TRUE(IsLegalMove(1, WHITE, 2, 2, 5, 2));
  GenerateMoves(1);
  // From 2,2 on 5 rows and 6 columns there are four other squares in the column and five in the
  // row.
  EXPECT_EQ(Game.MoveCount(1), 4 + 5);
}

using Squares = std::tuple<int, int, int, int>;

std::vector<Squares> ListedMoves(int ply) {
  std::vector<Squares> out;
  for (int m = 1; m <= Game.MoveCount(ply); ++m) {
    const MoveRecord& r = Game.MoveList[ply][m];
    EXPECT_EQ(r.Valid, 1);
    out.emplace_back(r.FromRow, r.FromCol, r.ToRow, r.ToCol);
  }
  return out;
}

// Each piece's moves come together, its vertical moves before its horizontal ones, and
// pieces come row by row in one shuffled row order.
TEST(GeneratedMoves, GroupPiecesAndPutVerticalMovesFirst) {
  ResetProgramState();
  SeedRandom(3);
  NewGamePosition();
  // The side has to be set before LoadGamePosition, which derives the side of every ply from it.
  Game.SideToMove = BLACK;
  LoadGamePosition();
  CopyLevelDown(1);
  GenerateMoves(1);
  const auto moves = ListedMoves(1);
  ASSERT_EQ(moves.size(), 80u);
  // A square goes in when its group begins, so a piece whose moves were split by another piece's
  // would be found here the second time.
  std::set<std::pair<int, int>> finished;
  std::vector<int> row_sequence;
  for (size_t i = 0; i < moves.size(); ++i) {
    const auto [fr, fc, tr, tc] = moves[i];
    const std::pair<int, int> from{fr, fc};
    const bool new_piece =
        i == 0 || from != std::pair<int, int>{std::get<0>(moves[i - 1]), std::get<1>(moves[i - 1])};
    if (new_piece) {
      EXPECT_FALSE(finished.count(from)) << "piece listed twice";
      finished.insert(from);
      if (row_sequence.empty() || row_sequence.back() != fr) row_sequence.push_back(fr);
    } else if (tc == fc) {
      // Within one piece's group, a vertical move may only follow another vertical one, whose
      // target column equals the piece's own.
      EXPECT_EQ(std::get<3>(moves[i - 1]), fc) << "vertical move after a horizontal one";
    }
    EXPECT_TRUE(IsLegalMove(1, BLACK, fr, fc, tr, tc));
  }
  // A row left and entered again is pushed twice: 5, 1, 5 gives three entries but two distinct
  // rows, and the sizes differ.
  EXPECT_EQ(std::set<int>(row_sequence.begin(), row_sequence.end()).size(), row_sequence.size());
}

TEST(GeneratedMoves, ShuffleAfreshOnEveryCallAndDrawTheSameAsCounting) {
  ResetProgramState();
  SeedRandom(8);
  NewGamePosition();
  LoadGamePosition();
  CopyLevelDown(1);
  GenerateMoves(1);
  const auto first = ListedMoves(1);
  const uint64_t draws = RandomDrawsMade();
  EXPECT_EQ(draws, 72u);  // four shuffles of nine, two draws a swap
  GenerateMoves(1);
  const auto second = ListedMoves(1);
  EXPECT_NE(first, second);
  EXPECT_EQ(std::set<Squares>(first.begin(), first.end()),
            std::set<Squares>(second.begin(), second.end()));
  EXPECT_EQ(CountLegalMoves(1, BLACK), 80);
  // Counting shuffles too, though it returns just a number: two lists and one count make 3 times
  // 72, or 216 draws.
  EXPECT_EQ(RandomDrawsMade(), 3 * draws);
}

TEST(ShuffledOrders, ArePermutationsOfOneToN) {
  RandomSource random(4);
  int16_t order[10] = {};
  for (int n = 1; n <= 9; ++n) {
    // The array is reused, so entry n still holds 0 when n is first reached; the call has to fill
    // in the numbers, not just swap what is there.
    ShuffleOrder(order, n, random);
    std::set<int> seen(order + 1, order + n + 1);
    // With n distinct values, a smallest of 1 and a largest of n, no number from 1 to n can be
    // missing.
    EXPECT_EQ(seen.size(), static_cast<size_t>(n));
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), n);
  }
}

TEST(GeneratedMoves, ASideWithoutPiecesHasNone) {
  ResetProgramState();
  SetUpPieces("K55 W45");
  // GenerateMoves is told only the ply and takes the side from here, whereas CountLegalMoves gets
  // it as an argument.
  Game.LevelSide[1] = BLACK;
  GenerateMoves(1);
  EXPECT_EQ(Game.MoveCount(1), 0);
  EXPECT_EQ(CountLegalMoves(1, BLACK), 0);
}

}  // namespace
}  // namespace velmoran
