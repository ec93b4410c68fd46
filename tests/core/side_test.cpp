#include "core/side.h"

#include <gtest/gtest.h>

#include <type_traits>

#include "core/board.h"

namespace velmoran {
namespace {

TEST(Side, KeepsTheRecordsNumbersAndItsOpponent) {
  EXPECT_EQ(SideNumber(Side::WHITE), 1);
  EXPECT_EQ(SideNumber(Side::BLACK), 2);
  EXPECT_EQ(Opponent(Side::WHITE), Side::BLACK);
  EXPECT_EQ(Opponent(Side::BLACK), Side::WHITE);
  // A damaged or unset number still names a side to play: only 2 is BLACK.
  for (int number : {-1, 0, 1, 3, 1000}) EXPECT_EQ(SideOfNumber(number), Side::WHITE) << number;
  EXPECT_EQ(SideOfNumber(2), Side::BLACK);
}

// Code that still keeps a side as its number has the same opponent, and no number, however
// damaged, yields a side past the per-side arrays that the opponent indexes.
TEST(Side, TheOpponentOfANumberIsAlwaysASide) {
  static_assert(Opponent(WHITE) == BLACK && Opponent(BLACK) == WHITE);
  for (int number : {-1, 0, 1, 3, 1000}) EXPECT_EQ(Opponent(number), BLACK) << number;
  EXPECT_EQ(Opponent(2), WHITE);
}

TEST(Side, BySideKeepsThePlainArrayOfTheRecord) {
  static_assert(sizeof(BySide<int16_t>) == sizeof(std::array<int16_t, 3>));
  static_assert(sizeof(WinTally) == sizeof(std::array<int16_t, 3>));
  static_assert(std::is_trivially_copyable_v<BySide<double>>);
  WinTally tally{};
  tally[Side::WHITE] = 4;
  tally[Side::BLACK] = 7;
  tally.Ties() = 2;
  EXPECT_EQ(tally.slots, (std::array<int16_t, 3>{2, 4, 7}));
  const BySide<int16_t> kinds{{0, 1, 2}};
  EXPECT_EQ(kinds[Side::WHITE], 1);
  EXPECT_EQ(kinds[Side::BLACK], 2);
}

}  // namespace
}  // namespace velmoran
