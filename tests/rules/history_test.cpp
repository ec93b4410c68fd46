// The position history behind the repetition rule.
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "rules/history.h"
#include "play/game_position.h"
#include "shell/program_state.h"

namespace velmoran {
namespace {

class History : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    NewGamePosition();
  }
  void Record(int16_t marker) {
    Game.GameBoard[9][9] = marker;
    RecordPosition();
  }
  static bool CountRepeats(int back, int times) {
    return velmoran::CountRepeats(Game.History, Game.Rows, Game.Cols, back, times);
  }
};

TEST_F(History, SlotsRunOneToTenAndWrap) {
  EXPECT_EQ(Game.HistorySlot(), 0);
  for (int i = 1; i <= 10; ++i) Record(static_cast<int16_t>(i));
  EXPECT_EQ(Game.HistorySlot(), 10);
  EXPECT_EQ(Game.History[10][9][9], 10);
  Record(11);
  EXPECT_EQ(Game.HistorySlot(), 1);
  EXPECT_EQ(Game.History[1][9][9], 11);
  EXPECT_EQ(Game.History[1][0][BLACK_COUNT], 16);  // the header row comes along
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
  ClearHistory();
  EXPECT_EQ(Game.HistorySlot(), 0);
  EXPECT_FALSE(CountRepeats(10, 1));
  EXPECT_EQ(Game.History[1][5][5], 0);
}

}  // namespace
}  // namespace velmoran
