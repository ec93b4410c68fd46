// The mouse driver's functions over the terminal's reports: pixels to cells, presses
// seen before their releases, the text cursor's shape, and no mouse at all.
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "platform/mouse_driver.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "shell/program_state.h"

namespace velmoran {
namespace {

using VT = VirtualTerminal;

class MouseDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    vp.Install();
  }
  VirtualPlatform vp;
};

// The conversion the game applies to the driver's pixels (column = x / 8 + 1).
TEST(MousePixels, PixelsToCells) {
  struct Case {
    int x, y, row, col;
  } cases[] = {{0, 0, 1, 1}, {7, 7, 1, 1}, {8, 8, 2, 2}, {639, 199, 25, 80}, {320, 96, 13, 41}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.x / 8 + 1, c.col);
    EXPECT_EQ(c.y / 8 + 1, c.row);
    const InputEvent press = VT::Press(c.row, c.col);
    EXPECT_EQ(press.mouse.X / 8 + 1, c.col);
    EXPECT_EQ(press.mouse.Y / 8 + 1, c.row);
  }
}

TEST_F(MouseDriver, PressIsSeenBeforeItsRelease) {
  EXPECT_EQ(sys::MouseDriverReset(), 3);
  vp.terminal.Then({VT::Press(5, 11), VT::Release(6, 12)}, 0.1, 0.0);
  sys::Idle(0.5);
  const MouseReport down = sys::MouseDriverRead();
  EXPECT_EQ(down.Buttons, 1);
  EXPECT_EQ(down.X, 80);
  EXPECT_EQ(down.Y, 32);
  const MouseReport up = sys::MouseDriverRead();
  EXPECT_EQ(up.Buttons, 0);
  EXPECT_EQ(up.X / 8 + 1, 12);
  EXPECT_EQ(up.Y / 8 + 1, 6);
  const MouseReport still = sys::MouseDriverRead();  // nothing new: keeps the position
  EXPECT_EQ(still.X, up.X);
  EXPECT_EQ(still.Buttons, 0);
}

// Moves while nobody reads the mouse pile up as one report, presses and releases stay.
TEST_F(MouseDriver, MovesCollapseWhileButtonChangesAreKept) {
  sys::MouseDriverReset();
  std::vector<InputEvent> events;
  for (int col = 1; col <= 60; ++col) events.push_back(VT::Release(3, col));
  events.push_back(VT::Press(4, 10));
  for (int col = 11; col <= 70; ++col) events.push_back(VT::Press(4, col));
  events.push_back(VT::Release(5, 70));
  vp.terminal.Then(events, 0.1, 0.0);
  sys::Idle(0.5);
  // A read passes over moves to the first press: one read for the press (where the
  // button was dragged to), one for the release.
  const MouseReport held = sys::MouseDriverRead();
  EXPECT_EQ(held.Buttons, 1);
  EXPECT_EQ(held.X / 8 + 1, 70);
  const MouseReport up = sys::MouseDriverRead();
  EXPECT_EQ(up.Buttons, 0);
  EXPECT_EQ(up.Y / 8 + 1, 5);
  MouseReport none;
  EXPECT_FALSE(sys::TakeMouseReport(none));  // nothing else was kept
}

// Clicks that nobody reads are not kept without end; the newest stay.
TEST_F(MouseDriver, UnreadClicksAreBounded) {
  std::vector<InputEvent> events;
  for (int col = 1; col <= 40; ++col) {
    events.push_back(VT::Press(1, col));
    events.push_back(VT::Release(1, col));
  }
  vp.terminal.Then(events, 0.1, 0.0);
  sys::Idle(0.5);
  sys::MouseDriverReset();
  int kept = 0;
  MouseReport report, last;
  while (sys::TakeMouseReport(report)) {
    ++kept;
    last = report;
  }
  EXPECT_LE(kept, 32);
  EXPECT_GT(kept, 0);
  EXPECT_EQ(last.X / 8 + 1, 40);
}

TEST_F(MouseDriver, InstallForgetsTheDriver) {
  sys::MouseDriverReset();
  sys::MouseDriverDefineTextCursor(0, 0x7700, 0x0041);
  vp.Install();
  vp.terminal.Then(VT::Click(3, 3), 0.1, 0.0);
  sys::Idle(0.5);
  EXPECT_EQ(sys::MouseDriverRead().Buttons, 0);  // not reset since: no mouse
  EXPECT_EQ(sys::MouseCursorCell(ScreenCell{' ', 0x07}), (ScreenCell{4, 0x0F}));
}

TEST_F(MouseDriver, NoMouseMeansNoButtonsEver) {
  vp.terminal.SetMouseButtons(0);
  EXPECT_EQ(sys::MouseDriverReset(), 0);
  vp.terminal.Then(VT::Click(3, 3), 0.1, 0.0);
  sys::Idle(0.5);
  EXPECT_EQ(sys::MouseDriverRead().Buttons, 0);
  sys::MouseDriverShow();
  sys::Idle(0.1);
  EXPECT_FALSE(vp.terminal.MouseCursorShown());
}

TEST_F(MouseDriver, ShowAndHideReachTheTerminal) {
  sys::MouseDriverReset();
  sys::MouseDriverShow();
  sys::Idle(0.01);
  EXPECT_TRUE(vp.terminal.MouseCursorShown());
  sys::MouseDriverHide();
  sys::Idle(0.01);
  EXPECT_FALSE(vp.terminal.MouseCursorShown());
}

// The game's cursor: character 4 in bright white on whatever background the cell has.
TEST_F(MouseDriver, TextCursorKeepsTheBackgroundAndShowsTheDiamond) {
  sys::MouseDriverReset();
  sys::MouseDriverDefineTextCursor(0, 0x7000, 0x0F04);
  const ScreenCell shown = sys::MouseCursorCell(ScreenCell{'K', MakeAttr(30, 3)});
  EXPECT_EQ(shown.Char, 4);
  EXPECT_EQ(shown.Attr, MakeAttr(15, 3));
  sys::MouseDriverDefineTextCursor(1, 0, 0);  // hardware cursor: not available, unchanged
  EXPECT_EQ(sys::MouseCursorCell(ScreenCell{' ', MakeAttr(7, 6)}),
            (ScreenCell{4, MakeAttr(15, 6)}));
}

}  // namespace
}  // namespace velmoran
