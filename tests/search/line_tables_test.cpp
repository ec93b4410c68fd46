// The joint move-count tables against moves counted square by square: both sides' moves
// along lines of every length, with BLOCKED squares, walls past the end and the throne
// anywhere on the line.
#include "search/line_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/board.h"

namespace velmoran::line_tables {
namespace {

enum class Square { kEmpty, kWhite, kBlack, kFixed };

// The moves of `side`'s pieces along the line, walking from each piece until a square
// that is not empty; BLACK may cross the empty throne (square `throne`, 0 for none) but
// not stop there.
int Walked(const Square (&line)[10], int side, int throne) {
  const Square own = side == WHITE ? Square::kWhite : Square::kBlack;
  int moves = 0;
  for (int i = 1; i <= 9; ++i) {
    if (line[i] != own) continue;
    for (int step : {-1, 1}) {
      for (int j = i + step; j >= 1 && j <= 9 && line[j] == Square::kEmpty; j += step) {
        moves += !(side == BLACK && j == throne);
      }
    }
  }
  return moves;
}

// Every state of lines of each length with the throne on each square or off the line,
// with and without a BLOCKED square.
TEST(JointTables, BothSidesCountAsTheirPiecesWalk) {
  for (int length = 1; length <= 9; ++length) {
    for (int throne = 0; throne <= length; ++throne) {
      const uint32_t walls = 511u & ~((1u << length) - 1);
      // The BLOCKED square somewhere on the line, now and then on the throne.
      const int blocked = 1 + (3 * throne + length) % length;
      for (const uint32_t fixed : {walls, walls | 1u << (blocked - 1)}) {
        const uint16_t* table = JointTable(fixed, throne);
        for (int joint = 0; joint < kLineStates; ++joint) {
          Square line[10] = {};
          bool possible = true;
          for (int j = 1, x = joint; j <= 9; ++j, x /= 3) {
            const int digit = x % 3;
            line[j] = (fixed >> (j - 1) & 1u) != 0 ? Square::kFixed
                      : digit == JointDigit(WHITE) ? Square::kWhite
                      : digit == JointDigit(BLACK) ? Square::kBlack
                                                   : Square::kEmpty;
            possible = possible && (line[j] != Square::kFixed || digit == 0);
          }
          if (!possible) continue;
          const std::string where = "length " + std::to_string(length) + ", throne " +
                                    std::to_string(throne) + ", fixed " + std::to_string(fixed) +
                                    ", index " + std::to_string(joint);
          ASSERT_EQ(SideMoves(table[joint], WHITE), Walked(line, WHITE, throne)) << where;
          ASSERT_EQ(SideMoves(table[joint], BLACK), Walked(line, BLACK, throne)) << where;
        }
      }
    }
  }
}

TEST(JointTables, TwoLinesAddedKeepEachSidesSum) {
  // The line with the most moves a side: its two pieces at the ends of nine squares.
  const int white_ends = JointDigit(WHITE) * (1 + 6561);
  const int black_ends = JointDigit(BLACK) * (1 + 6561);
  const uint16_t* table = JointTable(0, 0);
  const int sum = table[white_ends] + table[black_ends];
  EXPECT_EQ(SideMoves(sum, WHITE), 14);
  EXPECT_EQ(SideMoves(sum, BLACK), 14);
}

// A piece's digit added on any square of any line, taken or not, reads inside the table,
// where past the states there are zeros.
TEST(JointTables, ADigitAddedOnATakenSquareReadsInsideTheTable) {
  int furthest = 0;
  for (int joint = 0; joint < kLineStates; ++joint) {
    for (int j = 0, p = 1; j < 9; ++j, p *= 3) furthest = std::max(furthest, joint + 2 * p);
  }
  EXPECT_LT(furthest, kJointReadable);
  const uint16_t* table = JointTable(0, 5);
  for (int joint = kLineStates; joint < kJointReadable; ++joint)
    ASSERT_EQ(table[joint], 0) << joint;
}

}  // namespace
}  // namespace velmoran::line_tables
