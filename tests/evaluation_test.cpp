// Position evaluation: side values, leaf scores and the per-turn figures.
#include "player/evaluation.h"

#include <gtest/gtest.h>

#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "rules/position.h"
#include "rules/random_source.h"
#include "shell/game_state.h"

namespace velmoran {
namespace {

class Evaluation : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    vp_.Install();
    // The fixed seed makes draws from the random source repeat from run to run.
    SeedRandom(5);
  }
  VirtualPlatform vp_;
};

TEST_F(Evaluation, InitialPositionScores56And55AndShows2951) {
  NewGamePosition();
  ComputeSideScores();
  EXPECT_EQ(Game.Mobility[WHITE], 56);
  EXPECT_EQ(Game.Mobility[BLACK], 80);
  EXPECT_EQ(Game.SideScore[WHITE], 56);
  EXPECT_EQ(Game.SideScore[BLACK], 55);
  EXPECT_EQ(Game.SideToMove, WHITE);
  const TextScreen& s = sys::Screen();
  // substr counts from 0, so offsets 21 to 26 are columns 22 to 27, and column 27 below holds the
  // last digit.
  EXPECT_EQ(s.RowText(6).substr(21, 6), "    56");
  // The figure drawn for Black is not SideScore[BLACK], which is 55 here.
  EXPECT_EQ(s.RowText(18).substr(21, 6), "  2951");
  EXPECT_EQ(AttrFg(s.AttrAt(6, 27)), Game.WhiteColour);
  EXPECT_EQ(AttrFg(s.AttrAt(18, 27)), Game.BlackColour);
  // The players' colours must not stay set, or later text could be drawn in them.
  EXPECT_EQ(s.Foreground(), Game.NormalColour);
}

}  // namespace
}  // namespace velmoran
