// The rules and evaluation against the literal twin, on positions reached by
// random play: the same moves in the same order for the same random draws, the same
// counts, captures, headers, side values and leaf scores.
#include <gtest/gtest.h>

#include <random>

#include "core/game_state.h"
#include "core/random_source.h"
#include "player/evaluation.h"
#include "rules/fast_board.h"
#include "rules/make_move.h"
#include "rules/move_generation.h"
#include "rules/position.h"
#include "shell/program_state.h"
#include "twin/literal_rules.h"
#include "twin/position_walk.h"

namespace velmoran {
namespace {

bool SameMasks(int level) {
  const FastLevel kept = FastLevels[level];
  const LevelLineage lineage = Lineage[level];
  RebuildFastLevel(level);
  const FastLevel& fresh = FastLevels[level];
  const bool same = kept.occupied_row == fresh.occupied_row &&
                    kept.occupied_col == fresh.occupied_col && kept.white_row == fresh.white_row &&
                    kept.black_row == fresh.black_row && kept.white_col == fresh.white_col &&
                    kept.black_col == fresh.black_col && kept.king_col == fresh.king_col &&
                    kept.king_row == fresh.king_row;
  FastLevels[level] = kept;
  Lineage[level] = lineage;
  return same;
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
    RebuildFastLevels();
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
      for (int kind : {1, 100}) {
        const CaptureFind a = CaptureAlongRow(2, side, r, c, kind);
        const CaptureFind b = twin::CaptureAlongRow(2, side, r, c, kind);
        ASSERT_TRUE(a.found == b.found && a.code == b.code && a.at == b.at);
        const CaptureFind e = CaptureAlongColumn(2, side, r, c, kind);
        const CaptureFind f = twin::CaptureAlongColumn(2, side, r, c, kind);
        ASSERT_TRUE(e.found == f.found && e.code == f.code && e.at == f.at);
      }
      const KingCapture k = CaptureKing(2, side, r, c);
      const KingCapture l = twin::CaptureKing(2, side, r, c);
      ASSERT_TRUE(k.found == l.found && k.row == l.row && k.col == l.col);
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
        ASSERT_EQ(EvaluateLeaf(2), twin::EvaluateLeaf(2));
      }
      Game.LevelSide[2] = static_cast<int16_t>(side);
    }
    CompareLevel(
        2, [&] { RestoreLevel(2, mv.FromRow, mv.FromCol, mv.ToRow, mv.ToCol); },
        [&] { twin::RestoreLevel(2, mv.FromRow, mv.FromCol, mv.ToRow, mv.ToCol); }, "restore");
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
