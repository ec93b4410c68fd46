/*
 * Checks the cell model's wrapping, scrolling and attribute packing, each test on a screen of its
 * own.
 */
#include "platform/text_screen.h"

#include <gtest/gtest.h>

namespace velmoran {
namespace {

TEST(TextScreen, PrintsInCurrentColoursAndWrapsAtColumn80) {
  TextScreen s;
  s.SetColour(14, 1);
  s.Locate(3, 79);
  s.Print("AB");
  EXPECT_EQ(s.CharAt(3, 79), 'A');
  EXPECT_EQ(s.CharAt(3, 80), 'B');
  EXPECT_EQ(s.AttrAt(3, 80), MakeAttr(14, 1));
  EXPECT_EQ(s.CursorRow(), 4);
  EXPECT_EQ(s.CursorCol(), 1);
}

TEST(TextScreen, LastCellDoesNotScrollUntilMoreIsWritten) {
  TextScreen s;
  s.Locate(1, 1);
  s.Print("top");
  s.Locate(25, 80);
  s.Print("x");
  EXPECT_EQ(s.CharAt(1, 1), 't');
  EXPECT_EQ(s.CharAt(25, 80), 'x');
  // This second character forces the scroll: x moves up to row 24 and y opens row 25.
  s.Print("y");
  EXPECT_EQ(s.CharAt(24, 80), 'x');
  EXPECT_EQ(s.CharAt(25, 1), 'y');
}

TEST(TextScreen, BlinkingForegroundSetsAttributeBit7) {
  // 31 is 15 plus 16 for blink: 0x80 + 0x40 + 0x0F = 0xCF.
  EXPECT_EQ(MakeAttr(31, 4), 0xCF);
  EXPECT_EQ(AttrFg(0xCF), 31);
  EXPECT_EQ(AttrBg(0xCF), 4);
}

}  // namespace
}  // namespace velmoran
