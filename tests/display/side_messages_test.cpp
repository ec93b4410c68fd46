/*
 * Checks the text shown beside the board: each side's message line, its colours, and the panel
 * that counts down after a declined draw. The message functions take the board view, palette and
 * side as arguments and draw straight to the screen, where the tests read characters and colours
 * back. ShowGameCountdown takes its figures from the shared Game state, so those tests set the
 * fields first, while ShowSidePanel draws a panel passed to it.
 */
#include "display/side_messages.h"

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "display/board_display.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "play/draw_countdown.h"
#include "play/game_palette.h"
#include "support/display_setup.h"
#include "support/screen_assertions.h"
#include "support/virtual_fixture.h"

namespace velmoran {
namespace {

using testing::CellsInColours;
using testing::CellText;

class SideMessages : public testing::OnColourDisplay {
 protected:
  const BoardView view_{};
};

// The style is a plain number, cast to MessageStyle in the loop. The background has no field
// because it is 1 in all the cases.
struct StyleCase {
  Side side;
  int style;
  int fg;
};

TEST_F(SideMessages, SetSideColourStyles) {
  // Each side's numbers build on its plain colour: for WHITE 3, then 3 + 8 = 11, then 11 + 16 =
  // 27.
  const StyleCase cases[] = {{Side::WHITE, 0, 3}, {Side::WHITE, 1, 11}, {Side::WHITE, 2, 27},
                             {Side::BLACK, 0, 4}, {Side::BLACK, 1, 12}, {Side::BLACK, 2, 28}};
  for (const StyleCase& sc : cases) {
    // Start from colours no case expects, so a call that set nothing would fail.
    sys::Screen().SetColour(0, 0);
    SetSideColour(GamePalette(), sc.side, static_cast<MessageStyle>(sc.style));
    EXPECT_EQ(sys::Screen().Foreground(), sc.fg) << SideNumber(sc.side) << "/" << sc.style;
    EXPECT_EQ(sys::Screen().Background(), 1);
  }
  sys::Screen().SetColour(5, 2);
  SetSideColour(GamePalette(), Side::WHITE, static_cast<MessageStyle>(3));
  EXPECT_EQ(sys::Screen().Foreground(), 5) << "an unknown style leaves the colours";
  EXPECT_EQ(sys::Screen().Background(), 2);
}

TEST_F(SideMessages, ShowSideMessageClearsTheRestAndLeavesTheCursorAfterTheText) {
  TextScreen& screen = sys::Screen();
  screen.Locate(22, 1);
  screen.Print(std::string(80, '#'));
  ShowSideMessage(view_, GamePalette(), Side::BLACK, "I REFUSE", MessageStyle::Bright);
  EXPECT_EQ(CellText(22, 1, 28), std::string(28, '#'));
  EXPECT_EQ(CellText(22, 29, 8), "I REFUSE");
  EXPECT_TRUE(CellsInColours(22, 29, 8, 12, 1));
  // The eight letters fill columns 29 to 36, which leaves 80 - 37 + 1 = 44 cells to blank. These
  // take colour 7, not the side's own.
  EXPECT_EQ(CellText(22, 37, 44), std::string(44, ' '));
  EXPECT_TRUE(CellsInColours(22, 37, 44, 7, 1));
  EXPECT_EQ(screen.CursorRow(), 22);
  EXPECT_EQ(screen.CursorCol(), 37);
  EXPECT_EQ(screen.Foreground(), 7);
}

TEST_F(SideMessages, TextFillingTheLineClearsNothingAfterIt) {
  TextScreen& screen = sys::Screen();
  screen.Locate(3, 1);
  screen.Print("next line");
  ShowSideMessage(view_, GamePalette(), Side::WHITE, std::string(52, 'W'), MessageStyle::Plain);
  EXPECT_EQ(CellText(2, 29, 52), std::string(52, 'W'));
  EXPECT_EQ(CellText(3, 1, 9), "next line");
}

TEST_F(SideMessages, ClearSideMessageBlanksFromColumn29) {
  TextScreen& screen = sys::Screen();
  screen.Locate(2, 1);
  screen.Print(std::string(80, '#'));
  ClearSideMessage(view_, GamePalette(), Side::WHITE);
  EXPECT_EQ(CellText(2, 1, 28), std::string(28, '#'));
  EXPECT_EQ(CellText(2, 29, 52), std::string(52, ' '));
  // Unlike the blanks after a message, these carry WHITE's plain colour 3.
  EXPECT_TRUE(CellsInColours(2, 29, 52, 3, 1));
}

TEST_F(SideMessages, SidePanelCountsDownTheDeclinedDraw) {
  Game.DrawCountdown = true;
  // This is the side that declined, so the panel appears in the other side's colour, WHITE's 3.
  Game.DrawCountdownSide = BLACK;
  Game.RoundNumber = 7;
  Game.DrawDeadline = 17;
  // Indexed by side number, WHITE 1 and BLACK 2: the decliner's 16 less the offerer's 9 shows as
  // 7. The rounds left are 17 - 7 = 10.
  Game.DrawPieceCounts = {0, 9, 16};
  ShowGameCountdown();
  EXPECT_EQ(CellText(10, 75, 4), "DRAW");
  EXPECT_EQ(CellText(11, 75, 2), "IN");
  EXPECT_EQ(CellText(12, 75, 5), "   10");
  EXPECT_EQ(CellText(13, 75, 6), "  ( 7)");
  EXPECT_TRUE(CellsInColours(10, 75, 4, 3, 1)) << "in the offering side's colour";
  EXPECT_TRUE(CellsInColours(13, 75, 6, 3, 1));

  // Two rounds past the deadline of 17, the panel shows 0 and not -2.
  Game.RoundNumber = 19;
  ShowGameCountdown();
  EXPECT_EQ(CellText(12, 75, 5), "    0");

  Game.DrawCountdown = false;
  ShowGameCountdown();
  // Ending the countdown must also wipe the old panel, all four lines and six columns of it.
  for (int line = 10; line <= 13; ++line) {
    EXPECT_EQ(CellText(line, 75, 6), "      ");
    EXPECT_TRUE(CellsInColours(line, 75, 6, 7, 1));
  }
}

TEST_F(SideMessages, SidePanelDifferenceIsDeclinerMinusOfferer) {
  Game.DrawCountdown = true;
  Game.DrawCountdownSide = WHITE;
  Game.RoundNumber = 3;
  Game.DrawDeadline = 13;
  // Here WHITE declined, so the difference is 5 - 12 = -7 and the panel takes BLACK's colour 4.
  Game.DrawPieceCounts = {0, 5, 12};
  ShowGameCountdown();
  EXPECT_EQ(CellText(13, 75, 6), "  (-7)");
  EXPECT_TRUE(CellsInColours(10, 75, 4, 4, 1));
}

TEST_F(SideMessages, ScoreLinesOnTheNineRowBoard) {
  const FigureLines lines = ScoreLines(view_);
  EXPECT_EQ(lines.top, 4);
  EXPECT_EQ(lines.bottom, 18);
}

// A panel handed to the screen is shown as it is, on the board of the shape handed.
TEST_F(SideMessages, SidePanelShowsThePanelItIsHanded) {
  // Compared with nine by nine, two fewer columns of five cells move the panel from column 75 to
  // 65, and a middle row one lower in number moves it up two lines, from 10 to 8.
  const BoardView seven{.rows = 7, .cols = 7, .white_home_at_bottom = false};
  const CountdownPanel panel{
      .shown = true, .offerer = Side::BLACK, .rounds_left = 4, .difference = -2};
  // With no countdown in Game, the figures on the screen can only come from the panel passed in.
  ASSERT_FALSE(Game.DrawCountdown);
  ShowSidePanel(seven, GamePalette(), panel);
  // Beside the middle row of seven, right of seven columns.
  EXPECT_EQ(CellText(8, 65, 4), "DRAW");
  EXPECT_EQ(CellText(10, 65, 5), "    4");
  EXPECT_EQ(CellText(11, 65, 6), "  (-2)");
  EXPECT_TRUE(CellsInColours(8, 65, 4, 4, 1));
}

}  // namespace
}  // namespace velmoran
