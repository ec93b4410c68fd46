// The fast board: every move of a random walk made and taken back leaves the board as it
// was, bit for bit; the masks always agree with each other and with the squares; and a
// capture, the king's capture included, comes back whole.
#include "rules/fast_board.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "core/game_state.h"
#include "core/random_source.h"
#include "rules/move_generation.h"
#include "play/game_position.h"
#include "play/working_levels.h"
#include "shell/program_state.h"
#include "support/rules_board.h"
#include "twin/position_walk.h"

namespace velmoran {
namespace {

using fast_board::Board;
using fast_board::Rules;
using fast_board::Undo;

// Every field, padding aside: the boards are plain arrays and integers.
bool SameBoard(const Board& a, const Board& b) {
  return a.occupied_row == b.occupied_row && a.occupied_col == b.occupied_col &&
         a.side_row == b.side_row && a.side_col == b.side_col && a.king_row == b.king_row &&
         a.king_col == b.king_col && a.occupied_row_digits == b.occupied_row_digits &&
         a.occupied_col_digits == b.occupied_col_digits && a.side_row_digits == b.side_row_digits &&
         a.side_col_digits == b.side_col_digits && a.count == b.count &&
         a.king_row_at == b.king_row_at && a.king_col_at == b.king_col_at &&
         a.closeness_known == b.closeness_known &&
         (!a.closeness_known || a.closeness == b.closeness);
}

bool Decided(const Board& b, const Rules& rules) {
  const int kr = b.king_row_at, kc = b.king_col_at;
  return kr == 1 || kr == rules.rows || kc == 1 || kc == rules.cols || !rules.OnBoard(kr, kc);
}

// A walk of random legal moves from `board`: before each move every listed move is made
// and taken back; the walk then goes on with one of them. Returns the moves made.
int Walk(Board board, const Rules& rules, int side, int plies, uint64_t seed) {
  RandomSource random(seed);
  std::mt19937_64 pick(seed);
  MoveListSlots list{};
  int made = 0;
  for (int ply = 0; ply < plies && !Decided(board, rules); ++ply) {
    const int n = GenerateMoves(board, rules, side, random, list);
    if (n == 0) break;
    for (int m = 1; m <= n; ++m) {
      const Board before = board;
      Undo undo;
      fast_board::MakeMove(board, rules, side, list[m].FromRow, list[m].FromCol, list[m].ToRow,
                           list[m].ToCol, undo);
      EXPECT_TRUE(fast_board::HoldsInvariants(board));
      // The closeness the board keeps through the move is the one counted afresh.
      fast_board::KnownCloseness(board, rules);
      EXPECT_TRUE(fast_board::HoldsInvariants(board));
      fast_board::UndoMove(board, undo);
      EXPECT_TRUE(SameBoard(board, before)) << "move " << m << " of ply " << ply;
      board = before;
      ++made;
    }
    const MoveRecord& mv = list[1 + static_cast<int>(pick() % n)];
    Undo undo;
    fast_board::KnownCloseness(board, rules);
    fast_board::MakeMove(board, rules, side, mv.FromRow, mv.FromCol, mv.ToRow, mv.ToCol, undo);
    side = Opponent(side);
  }
  return made;
}

TEST(FastBoard, RandomWalksFromTheOpeningComeBackWholeAfterEveryMove) {
  ResetProgramState();
  NewGamePosition();
  LoadGamePosition();
  for (bool assists : {false, true}) {
    const Rules rules = fast_board::MakeRules(9, 9, 5, 5, assists);
    const Board start = fast_board::FromPosition(Game.BoardStack[0], rules);
    ASSERT_TRUE(fast_board::HoldsInvariants(start));
    EXPECT_EQ(start.count[WHITE], 9);
    EXPECT_EQ(start.count[BLACK], 16);
    EXPECT_EQ(start.king_row_at, 5);
    for (uint64_t seed = 1; seed <= 6; ++seed) {
      EXPECT_GT(Walk(start, rules, WHITE, 40, seed), 400);
      if (HasFailure()) return;
    }
  }
}

TEST(FastBoard, RandomWalksFromRandomPositionsComeBackWhole) {
  ResetProgramState();
  // Smaller boards, blocked squares, a king of BLACK and thrones off the middle among them.
  for (const auto& pos : twin::RandomWalkPositions(150, 20261225, true)) {
    twin::InstallPosition(pos);
    const Rules rules = GameRules();
    const Board board = PlyBoard(0);
    ASSERT_TRUE(fast_board::HoldsInvariants(board));
    // The squares come back from the masks as they were.
    const Position back = fast_board::ToPosition(board, Game.BoardStack[0], rules);
    for (int r = 1; r <= Game.Rows; ++r)
      for (int c = 1; c <= Game.Cols; ++c) ASSERT_EQ(back[r][c], Game.BoardStack[0][r][c]);
    Walk(board, rules, pos.side_to_move, 12, static_cast<uint64_t>(pos.rows * 10 + pos.cols));
    if (HasFailure()) return;
  }
}

TEST(FastBoard, BrokenAgreementIsSeen) {
  ResetProgramState();
  NewGamePosition();
  LoadGamePosition();
  const Rules rules = GameRules();
  const Board good = PlyBoard(0);
  ASSERT_TRUE(fast_board::HoldsInvariants(good));
  Board b = good;
  b.occupied_row[3] ^= 1u << 2;  // a row that its column does not know
  EXPECT_FALSE(fast_board::HoldsInvariants(b));
  b = good;
  b.count[BLACK] = 15;
  EXPECT_FALSE(fast_board::HoldsInvariants(b));
  b = good;
  b.king_row_at = 4;  // no king there
  EXPECT_FALSE(fast_board::HoldsInvariants(b));
  b = good;
  fast_board::KnownCloseness(b, rules);
  b.closeness += 10;
  EXPECT_FALSE(fast_board::HoldsInvariants(b));
}

// A man taken and the king taken, each undone: the squares, counts, king square and the
// closeness come back; while the king is off the board its square reads 0, 0.
TEST(FastBoard, CapturesAndTheKingsCaptureAreUndone) {
  ResetProgramState();
  testing_support::SetUpPieces("K34 B33 B24 B44 B15 W62 B61 B83", BLACK);
  const Rules rules = GameRules();
  Board board = PlyBoard(1);
  fast_board::KnownCloseness(board, rules);
  const Board start = board;

  Undo man;
  fast_board::MakeMove(board, rules, BLACK, 8, 3, 6, 3, man);
  EXPECT_EQ(man.captured_row, 6);
  EXPECT_EQ(man.captured_col, 2);
  EXPECT_FALSE(man.captured_king);
  EXPECT_EQ(board.count[WHITE], 1);
  EXPECT_TRUE(fast_board::HoldsInvariants(board));
  fast_board::UndoMove(board, man);
  EXPECT_TRUE(SameBoard(board, start));

  Undo king;
  fast_board::MakeMove(board, rules, BLACK, 1, 5, 3, 5, king);
  EXPECT_TRUE(king.captured_king);
  EXPECT_EQ(board.king_row_at, 0);
  EXPECT_EQ(board.king_col_at, 0);
  EXPECT_EQ(board.king_row, fast_board::Lines{});
  EXPECT_EQ(board.count[WHITE], 1);
  EXPECT_TRUE(fast_board::HoldsInvariants(board));
  fast_board::UndoMove(board, king);
  EXPECT_TRUE(SameBoard(board, start));
  EXPECT_EQ(board.king_row_at, 3);
  EXPECT_EQ(board.king_col_at, 4);
}

// BLACK's closeness to a king on any square, the header's or not, against the sum of its
// pieces' terms one by one: 1000 beside the king, otherwise 280 less ten a step, less 500
// more on the king's row or column. A BLACK piece on the king's square itself (a loaded
// game's BLACK king the header names) is on both lines but counts once.
TEST(FastBoard, ClosenessIsEveryBlackPiecesTermSummed) {
  std::mt19937 random(77);
  std::uniform_int_distribution<int> square(1, 9), kind(0, 9);
  const Rules rules = fast_board::MakeRules(9, 9, 5, 5, false);
  for (int n = 0; n < 200; ++n) {
    Position position{};
    for (int k = 0; k < 12 + n % 50; ++k) {
      const int r = square(random), c = square(random);
      if (position[r][c] != EMPTY) continue;
      const int what = kind(random);
      position[r][c] = what < 3   ? WHITE_MAN
                       : what < 8 ? BLACK_MAN
                       : what < 9 ? BLACK_KING
                                  : BLOCKED;
    }
    const Board board = fast_board::FromPosition(position, rules);
    for (int kr = 0; kr <= 9; ++kr) {
      for (int kc = 0; kc <= 9; ++kc) {
        if ((kr == 0) != (kc == 0)) continue;
        int expected = 0;
        for (int r = 1; r <= 9; ++r) {
          for (int c = 1; c <= 9; ++c) {
            if (position[r][c] != BLACK_MAN && position[r][c] != BLACK_KING) continue;
            const int d = std::abs(r - kr) + std::abs(c - kc);
            expected += d == 1 ? 1000 : 280 - 10 * d - (r == kr || c == kc ? 500 : 0);
          }
        }
        EXPECT_EQ(fast_board::Closeness(board, rules, kr, kc), expected)
            << "board " << n << ", king on " << kr << "," << kc;
      }
    }
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace velmoran
