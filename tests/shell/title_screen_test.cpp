/*
 * Scripts the keys on the virtual terminal first, then calls ShowTitleScreen, which takes them
 * while it runs, and afterwards checks the screen, the virtual clock and the speaker's log. The
 * keys must be set up before the call, since nothing can be typed from the test until it returns.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/game_state.h"
#include "core/random_source.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "shell/title_screen.h"
#include "support/virtual_fixture.h"

namespace velmoran {
namespace {

using VT = VirtualTerminal;

class TitleScreen : public testing::OnVirtualPlatform {
 protected:
  void SetUp() override {
    OnVirtualPlatform::SetUp();
    SeedRandom(3);
  }
};

TEST_F(TitleScreen, ShowsTheTitleWithOneFullStopAndWaitsForAKeyAfterTheSecond) {
  const double start = vp.clock.Now();
  // A key during the first second does not count.
  vp.terminal.Then({VT::Key("x")}, 0.3);
  vp.terminal.WhenText("PRESS SPACE BAR TO BEGIN-", {VT::Key("q")}, 0.5);
  ShowTitleScreen(true, true, "VELMORAN");
  const TextScreen& s = sys::Screen();
  EXPECT_EQ(s.RowText(1).substr(0, 10), "VELMORAN. ");
  EXPECT_NE(s.RowText(2), std::string(80, ' '));
  EXPECT_EQ(s.RowText(5), std::string(80, ' '));
  EXPECT_EQ(s.RowText(6).substr(0, 25), "PRESS SPACE BAR TO BEGIN-");
  EXPECT_EQ(s.CursorRow(), 6);
  EXPECT_EQ(s.CursorCol(), 26);
  // The ignored first second plus the 0.5 given with the second key make 1.5; had the early "x"
  // begun the game, less time would have passed.
  EXPECT_GE(vp.clock.Now() - start, 1.5);
  EXPECT_EQ(sys::InKey(), "") << "the key that began is consumed";
  EXPECT_EQ(s.AttrAt(1, 1), MakeAttr(14, 1));
  EXPECT_EQ(s.Border(), 1);
  // The click: 50 Hz for a tenth of a tick.
  ASSERT_FALSE(vp.speaker.Log().empty());
  EXPECT_EQ(vp.speaker.Log()[0].segment.Hz, 50);
  // 0.1 / 18.2 is about 0.0055 seconds.
  EXPECT_NEAR(vp.speaker.Log()[0].segment.Seconds, 0.1 / 18.2, 1e-9);
}

TEST_F(TitleScreen, ATitleEndingInAFullStopKeepsJustOne) {
  vp.terminal.WhenText("BEGIN-", {VT::Key(" ")});
  ShowTitleScreen(false, false, "VELMORAN.");
  EXPECT_EQ(sys::Screen().RowText(1).substr(0, 10), "VELMORAN. ");
  EXPECT_TRUE(vp.speaker.Log().empty());
  EXPECT_EQ(sys::Screen().AttrAt(1, 1), MakeAttr(7, 0));
}

TEST_F(TitleScreen, TheSpinnerTurnsInBrightColoursAtTheCursor) {
  std::string seen;
  bool all_bright = true;
  vp.terminal.When(
      [&](const TextScreen& s) {
        if (s.RowText(6).find("BEGIN-") == std::string::npos) return false;
        const char c = static_cast<char>(s.CharAt(6, 26));
        // A shape is noted only when it differs from the last one, so looking twice at the same
        // shape adds nothing.
        if (seen.empty() || seen.back() != c) seen += c;
        const int fg = AttrFg(s.AttrAt(6, 26));
        all_bright = all_bright && fg >= 9 && fg <= 15;
        // The space bar is held back until six shapes are seen, which covers the five compared
        // below: the four of a full turn and the first again.
        return seen.size() >= 6;
      },
      {VT::Key(" ")});
  ShowTitleScreen(true, false, TITLE_LINE);
  EXPECT_EQ(seen.substr(0, 5), "/\\\xb3\xc4/");
  EXPECT_TRUE(all_bright);
}

}  // namespace
}  // namespace velmoran
