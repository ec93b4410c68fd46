/*
 * Drives a fresh TextScreen in each case by placing the cursor, setting colours and printing, then
 * reads cells, attributes or rows back. Screen positions count from 1 but row strings from 0, so
 * column 78 is found at index 77. The last case checks the code page 437 conversion by itself.
 */
#include "platform/text_screen.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"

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

TEST(TextScreen, TextRunsOnAcrossLines) {
  TextScreen s;
  s.Locate(10, 78);
  s.Print("WXYZ");
  EXPECT_EQ(s.RowText(10).substr(77), "WXY");
  EXPECT_EQ(s.CharAt(11, 1), 'Z');
  EXPECT_EQ(s.CursorRow(), 11);
  EXPECT_EQ(s.CursorCol(), 2);
}

// The wrap after column 80 of row 25 stays pending, or "top" would already be lost after the "x".
// Writing "y" scrolls first, which lifts "x" to row 24.
TEST(TextScreen, LastCellDoesNotScrollUntilMoreIsWritten) {
  TextScreen s;
  s.Locate(1, 1);
  s.Print("top");
  s.Locate(25, 80);
  s.Print("x");
  EXPECT_EQ(s.CharAt(1, 1), 't');
  EXPECT_EQ(s.CharAt(25, 80), 'x');
  s.Print("y");
  EXPECT_EQ(s.CharAt(24, 80), 'x');
  EXPECT_EQ(s.CharAt(25, 1), 'y');
}

TEST(TextScreen, ScrollingFillsTheNewLineInCurrentColours) {
  TextScreen s;
  s.Locate(2, 1);
  s.Print("second");
  s.SetColour(2, 5);
  s.Locate(25, 1);
  s.NewLine();
  EXPECT_EQ(s.RowText(1).substr(0, 6), "second");
  EXPECT_EQ(s.CharAt(25, 1), ' ');
  // Column 40 was never printed to, so its attribute can only come from the scroll's fill.
  EXPECT_EQ(s.AttrAt(25, 40), MakeAttr(2, 5));
  EXPECT_EQ(s.CursorRow(), 25);
}

TEST(TextScreen, ClearFillsInCurrentColoursAndHomesTheCursor) {
  TextScreen s;
  s.Locate(5, 5);
  s.Print("junk");
  s.SetColour(15, 1);
  s.Clear();
  for (int r = 1; r <= TextScreen::ROWS; ++r) {
    for (int c = 1; c <= TextScreen::COLS; ++c) {
      // ASSERT stops at the first wrong cell instead of reporting up to 2000.
      ASSERT_EQ(s.CellAt(r, c), (ScreenCell{' ', MakeAttr(15, 1)})) << r << "," << c;
    }
  }
  EXPECT_EQ(s.CursorRow(), 1);
  EXPECT_EQ(s.CursorCol(), 1);
}

TEST(TextScreen, ReadsBackCharacterAndAttributeOfEachCell) {
  TextScreen s;
  s.Locate(12, 40);
  s.SetColour(31, 4);  // bright white, blinking, on red
  s.PrintChar(177);
  s.SetColour(0, 7);
  s.PrintChar(2);
  EXPECT_EQ(s.CharAt(12, 40), 177);
  EXPECT_EQ(s.AttrAt(12, 40), 0xCF);
  EXPECT_EQ(s.CharAt(12, 41), 2);
  EXPECT_EQ(s.AttrAt(12, 41), 0x70);
  // The 39 blanks before column 40 take one byte each, and the two pictures three bytes each in
  // UTF-8.
  EXPECT_EQ(s.RowUtf8(12).substr(39, 6), "\u2592\u263B");
}

TEST(TextScreen, LocateClampsOntoTheScreenAndPutCellIgnoresOffScreen) {
  TextScreen s;
  s.Locate(0, 200);
  EXPECT_EQ(s.CursorRow(), 1);
  EXPECT_EQ(s.CursorCol(), 80);
  const TextScreen before = s;
  s.PutCell(26, 1, 'X', 0x1F);
  s.PutCell(1, 0, 'X', 0x1F);
  // RowText compares characters only, so a stray attribute change would not show here.
  for (int r = 1; r <= TextScreen::ROWS; ++r) EXPECT_EQ(s.RowText(r), before.RowText(r));
}

// Foreground 31 is 16 + 15: the 16 becomes 0x80, background 4 gives 0x40 and 15 gives 0x0F,
// together 0xCF.
TEST(TextScreen, BlinkingForegroundSetsAttributeBit7) {
  EXPECT_EQ(MakeAttr(31, 4), 0xCF);
  EXPECT_EQ(AttrFg(0xCF), 31);
  EXPECT_EQ(AttrBg(0xCF), 4);
  EXPECT_EQ(MakeAttr(7, 0), 0x07);
  EXPECT_EQ(AttrFg(0x8E), 30);
}

TEST(TextScreen, RevisionGrowsOnlyWhenCellsChange) {
  TextScreen s;
  const uint64_t r0 = s.Revision();
  s.Locate(3, 3);
  s.SetColour(4, 2);
  EXPECT_EQ(s.Revision(), r0);
  s.Print("a");
  EXPECT_GT(s.Revision(), r0);
}

TEST(Cp437, PicturesAndLineCharactersMapToUnicode) {
  struct Case {
    uint8_t byte;
    char32_t cp;
  } cases[] = {{1, 0x263A},   {2, 0x263B},   {4, 0x2666},   {16, 0x25BA},  {17, 0x25C4},
               {177, 0x2592}, {179, 0x2502}, {193, 0x2534}, {196, 0x2500}, {197, 0x253C},
               {218, 0x250C}, {219, 0x2588}, {240, 0x2261}, {254, 0x25A0}, {'A', 'A'},
               {0, ' '},      {127, 0x2302}, {255, 0x00A0}};
  for (const Case& c : cases) EXPECT_EQ(Cp437ToUnicode(c.byte), c.cp) << int(c.byte);
  // The space ends the hex escape; without it the A would be read as another hex digit.
  EXPECT_EQ(Cp437ToUtf8("\x01\xC4 A"), "\u263A\u2500 A");
}

}  // namespace
}  // namespace velmoran
