/*
 * Tests the status rows 23 to 25: key labels, colour samples, level, thinking time and clocks. A
 * test sets fields of Game, calls a drawing function and reads text and attributes back from the
 * virtual screen, where RowText offsets start at 0 and AttrAt columns at 1. ClockTick both counts
 * a second and redraws, so its test also checks that the cursor and colours survive.
 */
#include "shell/status_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/game_state.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "shell/palette.h"
#include "shell/settings_file.h"
#include "support/virtual_fixture.h"

namespace velmoran {
namespace {

class StatusRows : public testing::OnVirtualPlatform {
 protected:
  void SetUp() override {
    OnVirtualPlatform::SetUp();
    Start(true);
  }
  // With no settings file LoadSettings gives the defaults that the attribute checks count on:
  // White 3 and Black 4 on background 1.
  void Start(bool colour) {
    Game.ColourMode = colour;
    InitPalette();
    LoadSettings();
  }
  std::string Row(int row) const { return sys::Screen().RowText(row); }
  uint8_t Attr(int row, int col) const { return sys::Screen().AttrAt(row, col); }
};

TEST_F(StatusRows, FrameShowsEveryLabelInItsPlace) {
  DrawFrame();
  EXPECT_EQ(Row(25).substr(0, 61), "F1=QUIT F2=MUTE  F3/F4=WHITE/BLACK   F5=HELP F7/F8=LEVEL (1) ");
  EXPECT_EQ(
      Row(24).substr(0, 79),
      "MATCHES: TIE:     0  WHITE:   0  BLACK:   0 F6=\x02 F9=\x01 F3:WHITE=KBD F4:BLACK=CMP");
  EXPECT_EQ(Row(23).substr(76), "1.0 ");
  EXPECT_EQ(Attr(24, 48), MakeAttr(3, 1));
  EXPECT_EQ(Attr(24, 53), MakeAttr(4, 1));
  EXPECT_EQ(Attr(24, 55), MakeAttr(3, 1));
  EXPECT_EQ(Attr(24, 67), MakeAttr(4, 1));
  EXPECT_EQ(Attr(25, 1), MakeAttr(7, 1));
  EXPECT_EQ(Attr(10, 40), MakeAttr(7, 1)) << "cleared in the normal colours";
  EXPECT_EQ(sys::Screen().Border(), 1);
}

TEST_F(StatusRows, ASampleInTheBackgroundColourStandsOnBlack) {
  Game.WhiteColour = 1;
  ShowWhiteSample();
  // Background 1 would hide a sample of colour 1, so 0 takes its place.
  EXPECT_EQ(Attr(24, 48), MakeAttr(1, 0));
}

TEST_F(StatusRows, MonochromeHasNoSamplesAndWhiteColours) {
  Start(false);
  // Set after Start, so the 7 below shows that DrawFrame puts the colour right itself.
  Game.WhiteColour = 5;
  DrawFrame();
  EXPECT_EQ(Row(24).substr(43, 11), std::string(11, ' '));
  EXPECT_EQ(Game.WhiteColour, 7);
  EXPECT_EQ(Attr(25, 1), MakeAttr(7, 0));
}

TEST_F(StatusRows, SoundLabelSaysWhatF2WouldDo) {
  ShowSoundLabel();
  // The space pads the label to the eight places of F2=SOUND, so no D stays behind when it changes
  // back.
  EXPECT_EQ(Row(25).substr(8, 8), "F2=MUTE ");
  Game.SoundOn = false;
  ShowSoundLabel();
  EXPECT_EQ(Row(25).substr(8, 8), "F2=SOUND");
}

TEST_F(StatusRows, LevelIsClampedWhenShown) {
  for (auto [level, shown] : {std::pair{0, 1}, {12, 9}, {5, 5}}) {
    Game.Level = static_cast<int16_t>(level);
    ShowLevel();
    // The clamped value is also stored: 0 becomes 1 and 12 becomes 9 in Game.Level, not just on
    // the screen.
    EXPECT_EQ(Game.Level, shown);
    EXPECT_EQ(Row(25).substr(45, 15), "F7/F8=LEVEL (" + std::to_string(shown) + ")");
  }
}

TEST_F(StatusRows, ClocksShowOnlyTheSideTotalsBetweenGames) {
  Game.SideTime = {0, 75, 1234567};
  ShowClocks();
  EXPECT_EQ(Row(23).substr(0, 34), std::string(34, ' '));
  EXPECT_EQ(Row(23).substr(34, 36), "WHITE:     75 SEC  BLACK:1234567 SEC");
  Game.ClockRunning = true;
  Game.SideToMove = 2;
  // The move clock follows SideToMove: side 2 gives Black's 12, in Black's colour 4.
  Game.MoveTime = {0, 3, 12};
  ShowClocks();
  EXPECT_EQ(Row(23).substr(0, 24), "CURRENT MOVE:     12 SEC");
  EXPECT_EQ(Attr(23, 1), MakeAttr(4, 1));
  EXPECT_EQ(Attr(23, 35), MakeAttr(3, 1));
}

TEST_F(StatusRows, EachTickCountsASecondOnlyWhileAGameRuns) {
  vp.clock.Set(23 * 3600 + 59 * 60 + 58.5);
  TextScreen& s = sys::Screen();
  s.Locate(6, 52);
  s.SetColour(14, 1);
  ClockTick();
  EXPECT_EQ(Row(25).substr(71, 8), "23:59:58");
  EXPECT_EQ(Game.GameTime, 0);
  Game.ClockRunning = true;
  Game.SideToMove = 1;
  // 23:59:58.5 plus 3 seconds passes midnight to 00:00:01.5, shown without the half. The tick
  // still counts one second of play, not three.
  vp.clock.Advance(3);
  ClockTick();
  EXPECT_EQ(Row(25).substr(71, 8), "00:00:01");
  EXPECT_EQ(Game.GameTime, 1);
  EXPECT_EQ(Game.SideTime[Side::WHITE], 1);
  EXPECT_EQ(Game.MoveTime[Side::WHITE], 1);
  EXPECT_EQ(Game.SideTime[Side::BLACK], 0);
  EXPECT_EQ(Row(25).substr(62, 8), "00:00:01");
  EXPECT_EQ(Attr(25, 63), MakeAttr(5, 1));
  EXPECT_EQ(Attr(25, 72), MakeAttr(3, 1));
  EXPECT_EQ(Row(23).substr(0, 24), "CURRENT MOVE:      1 SEC");
  // The interrupted prompt keeps its place and colours.
  EXPECT_EQ(s.CursorRow(), 6);
  EXPECT_EQ(s.CursorCol(), 52);
  EXPECT_EQ(s.Foreground(), 14);
}

TEST_F(StatusRows, ThinkTimeShowsOneDecimal) {
  Game.MinThinkTime = 0.1f;
  ShowMinThinkTime();
  EXPECT_EQ(Row(23).substr(76, 3), "0.1");
  Game.MinThinkTime = 9.9f;
  ShowMinThinkTime();
  EXPECT_EQ(Row(23).substr(76, 3), "9.9");
}

// Times that no game reaches (a hand-edited saved game's 1E300, a NaN) are shown at the
// most their field can hold, never as a number cut from a wrapped integer.
TEST_F(StatusRows, TimesPastTheirFieldsAreShownClipped) {
  struct Case {
    double value;
    const char* shown;  // in the seven places of each clock
  };
  // Seven places hold up to 9999999, but a minus sign takes one, leaving -999999. NaN shows as 0,
  // and 12345678 has eight digits, so it is clipped.
  const Case cases[] = {{1e300, "9999999"},    {-1e300, "-999999"},  {std::nan(""), "      0"},
                        {12345678, "9999999"}, {9999999, "9999999"}, {412, "    412"}};
  for (const Case& c : cases) {
    Game.ClockRunning = true;
    Game.SideToMove = 1;
    Game.MoveTime[Side::WHITE] = c.value;
    Game.SideTime[Side::WHITE] = c.value;
    Game.SideTime[Side::BLACK] = c.value;
    ShowClocks();
    EXPECT_EQ(Row(23).substr(0, 70), std::string("CURRENT MOVE:") + c.shown +
                                         " SEC          WHITE:" + c.shown +
                                         " SEC  BLACK:" + c.shown + " SEC")
        << c.value;
  }
  // 99:59:59 is 359999 seconds. The second value, 360 million, still fits a 32-bit integer, so it
  // tests the limit of the field apart from integer overflow.
  for (double game_time : {1e300, 360000.0 * 1000}) {
    Game.GameTime = game_time;
    ShowGameTime();
    EXPECT_EQ(Row(25).substr(62, 8), "99:59:59");
  }
}

}  // namespace
}  // namespace velmoran
