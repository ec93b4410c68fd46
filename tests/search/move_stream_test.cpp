// The moves an interior node walks one at a time, against the move list the generator
// builds from the same random draws: the same moves in the same order, with each move
// made and taken back on the board before the next is asked for, as the search does.
#include "search/move_stream.h"

#include <gtest/gtest.h>

#include <random>

#include "core/board.h"
#include "core/random_source.h"
#include "rules/fast_board.h"
#include "rules/move_generation.h"
#include "support/scattered_position.h"

namespace velmoran::search_parts {
namespace {

TEST(MoveStream, WalksTheGeneratorsListWithEachMoveMadeAndTakenBack) {
  std::mt19937 random(2026);
  const fast_board::Rules rules = fast_board::MakeRules(9, 9, 5, 5, false);
  const ShufflePlan plan = MakeShufflePlan(9, 9);
  int walked = 0, horizontal = 0, throne_passes = 0;
  for (int n = 0; n < 400; ++n) {
    // Half the positions crowd the throne's row and column, where BLACK may pass the
    // throne but not stop.
    const Position position = testing::ScatteredPosition(
        random, {.king_inside = false, .tries = 40, .throne_lines = true});
    for (const int side : {WHITE, BLACK}) {
      fast_board::Board board = fast_board::FromPosition(position, rules);
      const fast_board::Board start = board;
      RandomSource listed(1000 + n), streamed(1000 + n);
      MoveListSlots list{};
      const int count = GenerateMoves(board, rules, side, listed, list);
      MoveStream stream;
      StartStream(stream, side, rules, plan, streamed);
      for (int m = 1; m <= count; ++m) {
        MoveRecord move{};
        ASSERT_TRUE(NextMove(stream, board, rules, move)) << "position " << n << " move " << m;
        ASSERT_EQ(move, list[m]) << "position " << n << " side " << side << " move " << m;
        fast_board::Undo undo;
        fast_board::MakeMove(board, rules, side, move.FromRow, move.FromCol, move.ToRow, move.ToCol,
                             undo);
        fast_board::UndoMove(board, undo);
        ++walked;
        horizontal += move.FromRow == move.ToRow;
        throne_passes +=
            side == BLACK &&
            ((move.FromRow == 5 && move.ToRow == 5 && (move.FromCol < 5) != (move.ToCol < 5)) ||
             (move.FromCol == 5 && move.ToCol == 5 && (move.FromRow < 5) != (move.ToRow < 5)));
      }
      MoveRecord past{};
      EXPECT_FALSE(NextMove(stream, board, rules, past)) << "position " << n;
      EXPECT_EQ(listed.DrawsMade(), streamed.DrawsMade());
      EXPECT_EQ(board.occupied_row, start.occupied_row);
    }
  }
  // The positions reach what the walk must get right: rows after columns, and BLACK
  // passing the empty throne without stopping on it.
  EXPECT_GT(walked, 10000);
  EXPECT_GT(horizontal, 3000);
  EXPECT_GT(throne_passes, 50);
}

}  // namespace
}  // namespace velmoran::search_parts
