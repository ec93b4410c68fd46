// The rules and evaluation against the literal twin, on positions reached by
// random play: the same moves in the same order for the same random draws, the same
// counts, captures, headers, side values and leaf scores.
#include "twin/literal_rules.h"

#include <gtest/gtest.h>

#include <random>

#include "core/game_state.h"
#include "core/random_source.h"
#include "play/game_position.h"
#include "play/side_figures.h"
#include "play/working_levels.h"
#include "rules/fast_board.h"
#include "rules/move_generation.h"
#include "search/evaluation.h"
#include "shell/program_state.h"
#include "twin/position_walk.h"

namespace velmoran {
namespace {

// The fast board of a level describes the level: the same squares and header, and the
// board's own agreement between its rows, columns, counts and king.
bool SameMasks(int level) {
  const fast_board::Rules rules = GameRules();
  const fast_board::Board board = PlyBoard(level);
  const Position& cells = Game.BoardStack[level];
  const Position back = fast_board::ToPosition(board, cells, rules);
  for (int r = 1; r <= Game.Rows; ++r)
    for (int c = 1; c <= Game.Cols; ++c)
      if (back[r][c] != cells[r][c]) return false;
  for (int h : {WHITE_COUNT, BLACK_COUNT, KING_ROW, KING_COL})
    if (back[0][h] != cells[0][h]) return false;
  return fast_board::HoldsInvariants(board);
}

class RulesDifferential : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }

  // Runs `fast` and `twin` from the same state and seed; expects the same record
  // and the same number of random draws. Leaves the fast result in place.
  template <class P, class T>
  void Compare(uint64_t seed, P fast, T twin, const char* what) {
    const GameState before = Game;
    SeedRandom(seed);
    fast();
    const GameState after = Game;
    const uint64_t draws = RandomDrawsMade();
    Game = before;
    SeedRandom(seed);
    twin();
    EXPECT_EQ(RandomDrawsMade(), draws) << what;
    EXPECT_EQ(Game.BoardStack, after.BoardStack) << what;
    EXPECT_EQ(Game.LevelSide, after.LevelSide) << what;
    EXPECT_EQ(Game.MoveList, after.MoveList) << what;
    EXPECT_EQ(Game.GameBoard, after.GameBoard) << what;
    Game = after;
  }

  // The same for an operation that changes only `level` of BoardStack.
  template <class P, class T>
  void CompareLevel(int level, P fast, T twin, const char* what) {
    const Position before = Game.BoardStack[level];
    fast();
    ASSERT_TRUE(SameMasks(level)) << what;
    const Position after = Game.BoardStack[level];
    Game.BoardStack[level] = before;
    twin();
    // The same cells as the fast code left, so its masks still describe them.
    ASSERT_EQ(Game.BoardStack[level], after) << what;
  }

  void CheckPosition(const twin::WalkPosition& pos, std::mt19937_64& rng);
  uint64_t seed_ = 1;
};

void RulesDifferential::CheckPosition(const twin::WalkPosition& pos, std::mt19937_64& rng) {
  twin::InstallPosition(pos);
  Compare(
      ++seed_, [] { LoadGamePosition(); }, [] { twin::LoadGamePosition(); }, "load");
  Compare(
      ++seed_, [] { CopyLevelDown(1); }, [] { twin::CopyLevelDown(1); }, "copy");
  ASSERT_TRUE(SameMasks(0) && SameMasks(1));
  Compare(
      ++seed_, [] { GenerateMoves(1); }, [] { twin::GenerateMoves(1); }, "generate");

  // Counting without a list: the same number and the same draws as the full generation.
  for (int side = 1; side <= 2; ++side) {
    SeedRandom(++seed_);
    const int fast = CountLegalMoves(1, side);
    const uint64_t draws = RandomDrawsMade();
    const MoveListSlots kept = Game.MoveList[1];
    SeedRandom(seed_);
    ASSERT_EQ(fast, twin::CountLegalMoves(1, side)) << "side " << side;
    EXPECT_EQ(draws, RandomDrawsMade());
    Game.MoveList[1] = kept;
  }

  // A few arbitrary squares through the legality test, off-board ones included.
  std::uniform_int_distribution<int> any(0, 9);
  for (int i = 0; i < 12; ++i) {
    const int s = 1 + i % 2, fr = any(rng), fc = any(rng);
    const int tr = i % 3 == 0 ? fr : any(rng), tc = i % 3 == 1 ? fc : any(rng);
    ASSERT_EQ(IsLegalMove(1, s, fr, fc, tr, tc), twin::IsLegalMove(1, s, fr, fc, tr, tc));
  }

  // Every listed move made and taken back at level 2; leaves scored after some of them.
  const int side = Game.LevelSide[1];
  const int count = Game.MoveCount(1);
  Game.LevelSide[2] = static_cast<int16_t>(side);
  for (int m = 1; m <= count; ++m) {
    const MoveRecord mv = Game.MoveList[1][m];
    CopyLevelDown(2);
    for (int i = 0; i < 3; ++i) {
      // The destination and two squares anywhere on the board.
      const int r = i == 0 ? mv.ToRow : 1 + static_cast<int>(rng() % Game.Rows);
      const int c = i == 0 ? mv.ToCol : 1 + static_cast<int>(rng() % Game.Cols);
      const fast_board::Rules rules = GameRules();
      const fast_board::Board board = PlyBoard(2);
      const Position& cells = Game.BoardStack[2];
      for (int kind : {1, 100}) {
        const int a = fast_board::RowCapture(board, rules, side, r, c, kind);
        const twin::CaptureFind b = twin::CaptureAlongRow(2, side, r, c, kind);
        ASSERT_TRUE((a != 0) == b.found && (a == 0 || (cells[r][a] == b.code && a == b.at)));
        const int e = fast_board::ColumnCapture(board, rules, side, r, c, kind);
        const twin::CaptureFind f = twin::CaptureAlongColumn(2, side, r, c, kind);
        ASSERT_TRUE((e != 0) == f.found && (e == 0 || (cells[e][c] == f.code && e == f.at)));
      }
      int king_row = 0, king_col = 0;
      const bool k = fast_board::KingEnclosed(board, rules, side, r, c, king_row, king_col);
      const twin::KingCapture l = twin::CaptureKing(2, side, r, c);
      ASSERT_TRUE(k == l.found && (!k || (king_row == l.row && king_col == l.col)));
    }
    CompareLevel(
        2, [&] { MakeMove(2, side, mv.FromRow, mv.FromCol, mv.ToRow, mv.ToCol); },
        [&] { twin::MakeMove(2, side, mv.FromRow, mv.FromCol, mv.ToRow, mv.ToCol); }, "make");
    ASSERT_TRUE(SameMasks(2));
    if (m <= 6 || rng() % 8 == 0) {
      for (int s = 1; s <= 2; ++s) {
        SeedRandom(++seed_);
        Game.Mobility[SideOfNumber(s)] = static_cast<int16_t>(CountLegalMoves(2, s));
      }
      for (int s = 1; s <= 2; ++s) ASSERT_EQ(EvaluateSide(2, s), twin::EvaluateSide(2, s));
      for (int mover = 1; mover <= 2; ++mover) {
        Game.LevelSide[2] = static_cast<int16_t>(mover);
        fast_board::Board board = PlyBoard(2);
        ASSERT_EQ(EvaluateLeaf(board, GameRules(), mover, Game.Mobility[Side::WHITE],
                               Game.Mobility[Side::BLACK]),
                  twin::EvaluateLeaf(2));
      }
      Game.LevelSide[2] = static_cast<int16_t>(side);
    }
    // The fast board takes the move back to exactly the level below; so does the twin's
    // cell copy.
    {
      const fast_board::Rules rules = GameRules();
      fast_board::Board board = PlyBoard(1);
      const Position below = fast_board::ToPosition(board, Game.BoardStack[1], rules);
      fast_board::Undo undo;
      fast_board::MakeMove(board, rules, side, mv.FromRow, mv.FromCol, mv.ToRow, mv.ToCol, undo);
      ASSERT_EQ(fast_board::ToPosition(board, Game.BoardStack[2], rules),
                fast_board::ToPosition(PlyBoard(2), Game.BoardStack[2], rules));
      fast_board::UndoMove(board, undo);
      ASSERT_TRUE(fast_board::HoldsInvariants(board));
      ASSERT_EQ(fast_board::ToPosition(board, Game.BoardStack[1], rules), below);
    }
    twin::RestoreLevel(2, mv.FromRow, mv.FromCol, mv.ToRow, mv.ToCol);
    ASSERT_TRUE(SameMasks(2));
    ASSERT_EQ(Game.BoardStack[2][0], Game.BoardStack[1][0]);
  }
}

TEST_F(RulesDifferential, AgreesWithTheLiteralRulesOnRandomPositions) {
  const auto positions = twin::RandomWalkPositions(10000, 20261223, true);
  std::mt19937_64 rng(7);
  int smaller = 0, blocked = 0, assists = 0;
  for (const auto& pos : positions) {
    smaller += pos.rows < 9 || pos.cols < 9;
    assists += pos.king_assists != 0;
    bool has_blocked = false;
    for (const auto& row : pos.board)
      for (int16_t code : row) has_blocked = has_blocked || code == BLOCKED;
    blocked += has_blocked;
    CheckPosition(pos, rng);
    if (HasFatalFailure() || HasFailure()) break;
  }
  // The walk really covers the variants it is meant to.
  EXPECT_GT(smaller, 1000);
  EXPECT_GT(blocked, 1000);
  EXPECT_GT(assists, 1000);
  EXPECT_LT(assists, 9000);
}

}  // namespace
}  // namespace velmoran
