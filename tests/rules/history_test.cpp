// The position history behind the repetition rule: it keeps what it is handed, for the
// board's size it is told.
#include "rules/history.h"

#include <gtest/gtest.h>

#include "rules/position.h"

namespace velmoran {
namespace {

class History : public ::testing::Test {
 protected:
  void Record(int16_t marker) {
    board[9][9] = marker;
    RecordPosition(history, board, 9, 9);
  }
  bool CountRepeats(int back, int times) const {
    return velmoran::CountRepeats(history, 9, 9, back, times);
  }

  PositionHistory history{};
  Position board = InitialPosition();
};

TEST_F(History, SlotsRunOneToTenAndWrap) {
  EXPECT_EQ(HistorySlot(history), 0);
  for (int i = 1; i <= 10; ++i) Record(static_cast<int16_t>(i));
  EXPECT_EQ(HistorySlot(history), 10);
  EXPECT_EQ(history[10][9][9], 10);
  Record(11);
  EXPECT_EQ(HistorySlot(history), 1);
  EXPECT_EQ(history[1][9][9], 11);
  EXPECT_EQ(history[1][0][BLACK_COUNT], 16);  // the header row comes along
}

TEST_F(History, ADamagedSlotNumberStartsAgainAtOne) {
  for (const int16_t slot : {-3, 11, 30000}) {
    HistorySlot(history) = slot;
    Record(7);
    EXPECT_EQ(HistorySlot(history), 1) << slot;
    EXPECT_EQ(history[1][9][9], 7);
  }
}

TEST_F(History, RepeatIsTheNewestPositionSeenAmongTheNineBefore) {
  Record(1);
  EXPECT_FALSE(CountRepeats(10, 1));  // one position cannot repeat
  Record(2);
  EXPECT_FALSE(CountRepeats(10, 1));
  Record(1);
  EXPECT_TRUE(CountRepeats(10, 1));
  EXPECT_FALSE(CountRepeats(10, 2));
  EXPECT_FALSE(CountRepeats(2, 1));  // only the slot just before is looked at
  EXPECT_TRUE(CountRepeats(3, 1));
  EXPECT_FALSE(CountRepeats(1, 1));
  EXPECT_FALSE(CountRepeats(11, 1));
}

TEST_F(History, RepeatLooksBackAcrossTheWrap) {
  for (int i = 1; i <= 9; ++i) Record(static_cast<int16_t>(i));  // slots 1..9
  Record(50);                                                    // slot 10
  Record(5);                                                     // slot 1 again
  EXPECT_TRUE(CountRepeats(10, 1));                              // slot 5 holds 5
  Record(1);  // slot 2: the only 1 was overwritten
  EXPECT_FALSE(CountRepeats(10, 1));
}

TEST_F(History, ClearingForgetsEveryPosition) {
  Record(1);
  Record(1);
  ClearHistory(history, 9, 9);
  EXPECT_EQ(HistorySlot(history), 0);
  EXPECT_FALSE(CountRepeats(10, 1));
  EXPECT_EQ(history[1][5][5], 0);
}

TEST_F(History, ASmallBoardKeepsAndClearsOnlyItsOwnCells) {
  // A restored 5 x 6 game: the cells past its size are neither copied nor cleared.
  board[7][8] = BLACK_MAN;
  history[1][7][8] = WHITE_MAN;
  RecordPosition(history, board, 5, 6);
  EXPECT_EQ(history[1][5][5], WHITE_KING);
  EXPECT_EQ(history[1][7][8], WHITE_MAN);
  EXPECT_EQ(history[1][5][7], EMPTY);  // column 7 lies past the board's six
  ClearHistory(history, 5, 6);
  EXPECT_EQ(history[1][5][5], EMPTY);
  EXPECT_EQ(history[1][7][8], WHITE_MAN);
}

}  // namespace
}  // namespace velmoran
