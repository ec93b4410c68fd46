/*
 * Runs the mouse module against a virtual terminal: tests script presses and clicks, let virtual
 * time pass with Idle, and read what MousePoll left in the shared Mouse record. MouseInit has to
 * come first, because it settles whether a mouse is present and the later calls depend on that.
 */
#include "dialogs/mouse.h"

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "support/display_setup.h"
#include "support/screen_assertions.h"
#include "support/virtual_fixture.h"

namespace velmoran {
namespace {

using VT = VirtualTerminal;

class MouseModule : public testing::OnColourDisplay {};

InputEvent PressAtPixel(int x, int y) {
  InputEvent event;
  event.kind = InputEvent::Kind::Mouse;
  event.mouse = MouseReport{x, y, 1};
  return event;
}

TEST_F(MouseModule, WithoutADriverEverythingIsANoOp) {
  // The button count has to be 0 before MouseInit runs, since that call decides MousePresent.
  vp.terminal.SetMouseButtons(0);
  MouseInit(false);
  EXPECT_FALSE(Mouse.MousePresent);
  MouseShow();
  EXPECT_FALSE(Mouse.MouseCursorShown);
  vp.terminal.Then(VT::Click(5, 5), 0);
  sys::Idle(0.5);
  MousePoll();
  MouseWaitRelease();
  EXPECT_EQ(Mouse.MouseButtons, 0);
  EXPECT_EQ(Mouse.MouseRow, 0);
}

TEST_F(MouseModule, NoMouseOptionSkipsTheDriver) {
  MouseInit(true);
  EXPECT_FALSE(Mouse.MousePresent);
}

TEST_F(MouseModule, ShowAndHideFollowTheTerminalCursor) {
  MouseInit(false);
  EXPECT_TRUE(Mouse.MousePresent);
  EXPECT_FALSE(Mouse.MouseCursorShown);
  MouseShow();
  sys::Idle(0.01);
  EXPECT_TRUE(Mouse.MouseCursorShown);
  EXPECT_TRUE(vp.terminal.MouseCursorShown());
  MouseHide();
  sys::Idle(0.01);
  EXPECT_FALSE(Mouse.MouseCursorShown);
  EXPECT_FALSE(vp.terminal.MouseCursorShown());
}

TEST_F(MouseModule, PixelsBecomeTextCells) {
  MouseInit(false);
  // The second press follows the first by half a second, so each poll sees one of them. A text
  // cell is 8 pixels each way: pixel (639, 199) gives column 639 / 8 + 1 = 80 and row 199 / 8 + 1
  // = 25.
  vp.terminal.Then({PressAtPixel(0, 0), PressAtPixel(639, 199)}, 0, 0.5);
  sys::Idle(0.1);
  MousePoll();
  EXPECT_EQ(Mouse.MouseButtons, 1);
  EXPECT_EQ(Mouse.MouseRow, 1);
  EXPECT_EQ(Mouse.MouseColumn, 1);
  sys::Idle(0.6);
  MousePoll();
  EXPECT_EQ(Mouse.MouseRow, 25);
  EXPECT_EQ(Mouse.MouseColumn, 80);
}

TEST_F(MouseModule, WaitReleaseHoldsUntilTheButtonComesUp) {
  MouseInit(false);
  vp.terminal.Then({VT::Press(5, 5), VT::Release(7, 9)}, 0.1, 2.0);
  sys::Idle(0.2);
  MousePoll();
  ASSERT_EQ(Mouse.MouseButtons, 1);
  const double start = vp.clock.Now();
  MouseWaitRelease();
  // The press comes at 0.1 s and the release 2.0 s later; 0.2 s had passed before the wait began,
  // which leaves 1.9 s.
  EXPECT_GE(vp.clock.Now() - start, 1.9);
  EXPECT_EQ(Mouse.MouseButtons, 0);
  EXPECT_EQ(Mouse.MouseRow, 7);
  EXPECT_EQ(Mouse.MouseColumn, 9);
}

TEST_F(MouseModule, DiagnosticLineWhileItsReadingsAreShown) {
  MouseInit(false);
  vp.terminal.Then({VT::Press(3, 12)}, 0);
  sys::Idle(0.2);
  MousePoll();
  EXPECT_EQ(testing::CellText(23, 1, 10), std::string(10, ' ')) << "off at first";
  ShowMouseReadings(true);
  MousePoll();
  // Button, column, row: the column stands before the row, unlike in Press(3, 12).
  EXPECT_EQ(testing::CellText(23, 1, 10), " 1  12  3 ");
  EXPECT_TRUE(testing::CellsInColours(23, 1, 10, 15, 0));
  // A new start of the mouse shows none until it is told to again.
  MouseInit(false);
  // Without these blanks the old reading would still stand there and the last check would fail.
  sys::Screen().Locate(23, 1);
  sys::Screen().Print(std::string(10, ' '));
  MousePoll();
  EXPECT_EQ(testing::CellText(23, 1, 10), std::string(10, ' '));
}

}  // namespace
}  // namespace velmoran
