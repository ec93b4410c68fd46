// A man's leaves one way scored in vector lanes, against each move made on the board and
// the position after it counted and evaluated square by square: on positions scattered at
// random over full and short boards, with BLOCKED squares, for both sides and both ways.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/board.h"
#include "rules/fast_board.h"
#include "search/evaluation.h"
#include "search/lane_leaves.h"
#include "search/leaf_base_build.h"
#include "search/leaf_walk.h"
#include "support/scattered_position.h"

namespace velmoran::search_parts {
namespace {

// The value for the mover and both sides' move counts after the move, from the board.
struct Leaf {
  int value = 0, white = 0, black = 0;
  bool captured = false;
};

template <int S>
Leaf MadeOnTheBoard(const MachineState& m, int r, int c, int tr, int tc) {
  fast_board::Board board = m.board;
  fast_board::Undo undo;
  fast_board::MakeMove(board, m.rules, S, r, c, tr, tc, undo);
  Leaf leaf;
  leaf.captured = undo.captured_row != 0;
  leaf.white = std::min(fast_board::CountMoves(board, m.rules, WHITE), kMostMoves);
  leaf.black = std::min(fast_board::CountMoves(board, m.rules, BLACK), kMostMoves);
  leaf.value = -EvaluateLeaf(board, m.rules, Opponent(S), leaf.white, leaf.black);
  return leaf;
}

// Every man of side S, each way: the lanes of the legal landings that do not capture hold
// the leaf the board gives, and every landing that captures is left to the board.
template <int S, bool Vertical>
void ExpectLanes(MachineState& m, const std::string& where) {
  using fast_board::kPow3;
  constexpr int kDigit = line_tables::JointDigit(S);
  const LeafBase& lb = m.leaf_base;
  const fast_board::Board& b = m.board;
  LaneNode ln;
  FillLaneNode<S>(lb, b, ln);
  const int length = Vertical ? m.rules.rows : m.rules.cols;
  for (int r = 1; r <= m.rules.rows; ++r) {
    for (int c = 1; c <= m.rules.cols; ++c) {
      if ((b.side_row[S][r] >> c & 1u) == 0 || (b.king_row[r] >> c & 1u) != 0) continue;
      uint32_t lines = 0;
      for (int i = 1; i <= length; ++i) {
        const int tr = Vertical ? i : r, tc = Vertical ? c : i;
        if (fast_board::IsLegalMove(b, m.rules, S, r, c, tr, tc)) lines |= Bit(i);
      }
      if (lines == 0) continue;
      // The line the man leaves, as the walk passes it.
      const int line_across = Vertical ? r : c;
      const uint16_t* at = Vertical ? lb.row_at[line_across] : lb.col_at[line_across];
      const int moves = Vertical ? lb.row_moves[line_across] : lb.col_moves[line_across];
      const int left = at[-kDigit * kPow3[Vertical ? c : r]];
      const int from_white =
          line_tables::SideMoves(left, WHITE) - line_tables::SideMoves(moves, WHITE);
      const int from_black =
          line_tables::SideMoves(left, BLACK) - line_tables::SideMoves(moves, BLACK);
      const int from_closeness =
          S == BLACK ? fast_board::ClosenessTerm(r, c, lb.king_row, lb.king_col) : 0;
      Lane16 value, white, black;
      uint32_t capturing = 0;
      LaneScores<S, Vertical>(lb, ln, r, c, lines, from_white, from_black, from_closeness, value,
                              white, black, capturing);
      EXPECT_EQ(capturing & ~lines, 0u) << where;
      for (uint32_t x = lines; x != 0; x &= x - 1) {
        const int i = std::countr_zero(x);
        const int tr = Vertical ? i : r, tc = Vertical ? c : i;
        const Leaf leaf = MadeOnTheBoard<S>(m, r, c, tr, tc);
        const std::string move = where + ", side " + std::to_string(S) + ", " + std::to_string(r) +
                                 "," + std::to_string(c) + "->" + std::to_string(tr) + "," +
                                 std::to_string(tc);
        if ((capturing >> i & 1u) != 0) continue;
        EXPECT_FALSE(leaf.captured) << move;
        EXPECT_EQ(value[i], leaf.value) << move;
        EXPECT_EQ(white[i], leaf.white) << move;
        EXPECT_EQ(black[i], leaf.black) << move;
      }
    }
  }
}

TEST(LaneScores, EveryLandingScoresAsTheMoveMadeOnTheBoard) {
  std::mt19937 random(2812);
  for (int n = 0; n < 400; ++n) {
    // Short boards leave lines past their end that the lanes read too.
    const int size = n % 4 == 3 ? 7 : 9;
    const int throne = (size + 1) / 2;
    const Position position =
        testing::ScatteredPosition(random, {.size = size, .tries = 6, .more_tries = 30});
    MachineState m;
    m.rules = fast_board::MakeRules(size, size, throne, throne, n % 2 == 1);
    m.board = fast_board::FromPosition(position, m.rules);
    m.SetLineTables();
    const std::string where = "position " + std::to_string(n) + " on " + std::to_string(size);
    m.ComputeLeafBase<WHITE>(1);
    CaptureLandings<WHITE>(m.board, m.rules, m.leaf_base);
    ExpectLanes<WHITE, true>(m, where);
    ExpectLanes<WHITE, false>(m, where);
    m.ComputeLeafBase<BLACK>(1);
    CaptureLandings<BLACK>(m.board, m.rules, m.leaf_base);
    ExpectLanes<BLACK, true>(m, where);
    ExpectLanes<BLACK, false>(m, where);
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace velmoran::search_parts
