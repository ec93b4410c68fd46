// The moves an interior node walks one at a time, against the move list the generator
// builds from the same random draws: the same moves in the same order, with each move
// made and taken back on the board before the next is asked for, as the search does.
#include <gtest/gtest.h>

#include <random>

#include "core/board.h"
#include "core/random_source.h"
#include "rules/fast_board.h"
#include "rules/move_generation.h"
#include "search/move_stream.h"

namespace velmoran::search_parts {
namespace {

// A 9 x 9 position of men of both sides, BLOCKED squares and the king, crowded on the
// throne's row and column half of the time (where BLACK may pass the throne but not stop).
Position Crowded(std::mt19937& random) {
  Position position{};
  std::uniform_int_distribution<int> square(1, 9), kind(0, 9), coin(0, 1);
  const int kr = square(random), kc = square(random);
  position[kr][kc] = WHITE_KING;
  position[0][KING_ROW] = static_cast<int16_t>(kr);
  position[0][KING_COL] = static_cast<int16_t>(kc);
  const bool on_throne_lines = coin(random) == 1;
  for (int n = 0; n < 40; ++n) {
    int r = square(random), c = square(random);
    if (on_throne_lines) (coin(random) == 1 ? r : c) = 5;
    if (position[r][c] != EMPTY) continue;
    const int k = kind(random);
    position[r][c] = k < 4 ? WHITE_MAN : k < 9 ? BLACK_MAN : BLOCKED;
  }
  return position;
}

TEST(MoveStream, WalksTheGeneratorsListWithEachMoveMadeAndTakenBack) {
  std::mt19937 random(2026);
  const fast_board::Rules rules = fast_board::MakeRules(9, 9, 5, 5, false);
  const ShufflePlan plan = MakeShufflePlan(9, 9);
  int walked = 0, horizontal = 0, throne_passes = 0;
  for (int n = 0; n < 400; ++n) {
    const Position position = Crowded(random);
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
        fast_board::MakeMove(board, rules, side, move.FromRow, move.FromCol, move.ToRow,
                             move.ToCol, undo);
        fast_board::UndoMove(board, undo);
        ++walked;
        horizontal += move.FromRow == move.ToRow;
        throne_passes += side == BLACK && ((move.FromRow == 5 && move.ToRow == 5 &&
                                            (move.FromCol < 5) != (move.ToCol < 5)) ||
                                           (move.FromCol == 5 && move.ToCol == 5 &&
                                            (move.FromRow < 5) != (move.ToRow < 5)));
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
