/*
 * Checks that a rectangle of screen cells can be kept, overwritten and put back with its
 * characters and colours intact. The tests work on the virtual platform's screen through
 * sys::Screen(), make a KeptCells by Keep or from a given list, and read the screen back after
 * PutBack. Without arguments PutBack writes where the cells were kept from; with a row and column
 * it writes there instead.
 */
#include "display/kept_cells.h"

#include <gtest/gtest.h>

#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "support/screen_assertions.h"

namespace velmoran {
namespace {

using testing::CellText;

class KeptCellsOnTheScreen : public ::testing::Test {
 protected:
  // Must come before the test body, which reaches the screen only through sys::Screen().
  void SetUp() override { platform_.Install(); }
  VirtualPlatform platform_;
};

TEST_F(KeptCellsOnTheScreen, AQuestionLineComesBackWithItsOwnColours) {
  TextScreen& screen = sys::Screen();
  screen.Locate(22, 29);
  screen.SetColour(12, 1);
  screen.Print("YOUR MOVE? ");
  screen.SetColour(15, 1);
  screen.Print("5,3-");
  screen.SetColour(27, 2);
  screen.Print("*");
  const TextScreen before = screen;
  // Both corners are included: one row, columns 29 to 80, gives 80 - 29 + 1 = 52 cells.
  const KeptCells kept = KeptCells::Keep(22, 29, 22, TextScreen::COLS);
  EXPECT_EQ(kept.Cells().size(), 52u);
  screen.SetColour(7, 0);
  screen.Locate(22, 1);
  screen.Print(std::string(80, 'z'));
  kept.PutBack();
  for (int col = 29; col <= 80; ++col) EXPECT_EQ(screen.CellAt(22, col), before.CellAt(22, col));
  EXPECT_EQ(CellText(22, 1, 28), std::string(28, 'z'));
}

TEST_F(KeptCellsOnTheScreen, CellsOffTheScreenAreKeptBlankAndNeverWritten) {
  TextScreen& screen = sys::Screen();
  screen.PutCell(25, 80, 'c', 0x1e);
  // Of these four cells only (25, 80) is on the screen; the last, index 3, stands for (26, 81).
  const KeptCells corner = KeptCells::Keep(25, 80, 26, 81);
  ASSERT_EQ(corner.Rows(), 2);
  ASSERT_EQ(corner.Cols(), 2);
  EXPECT_EQ(corner.Cells()[0], (ScreenCell{'c', 0x1e}));
  EXPECT_EQ(corner.Cells()[3], ScreenCell{});
  screen.Clear();
  corner.PutBack(1, 1);  // elsewhere: all four land
  EXPECT_EQ(screen.CellAt(1, 1), (ScreenCell{'c', 0x1e}));
  EXPECT_EQ(screen.CellAt(2, 2), ScreenCell{});
  screen.PutCell(25, 80, 'x', 0x07);
  corner.PutBack();  // where it was: only the one cell on the screen
  EXPECT_EQ(screen.CellAt(25, 80), (ScreenCell{'c', 0x1e}));
}

TEST_F(KeptCellsOnTheScreen, AShortOrEmptyKeepWritesOnlyWhatItHolds) {
  TextScreen& screen = sys::Screen();
  // Bottom row 4 lies above top row 5, so the rectangle is empty.
  EXPECT_TRUE(KeptCells::Keep(5, 5, 4, 10).Cells().empty());
  // Says ten by ten, holds one cell.
  KeptCells::FromCells(10, 10, {ScreenCell{'Q', 0x07}}).PutBack(3, 3);
  EXPECT_EQ(screen.CellAt(3, 3), (ScreenCell{'Q', 0x07}));
  EXPECT_EQ(screen.CellAt(3, 4), (ScreenCell{' ', 0x07}));
  // Taken after the writes above, so only the two empty PutBack calls below could change it.
  const uint64_t before = screen.Revision();
  KeptCells().PutBack(1, 1);
  KeptCells::FromCells(0, 5, {ScreenCell{'Q', 0x07}}).PutBack(1, 1);
  EXPECT_EQ(screen.Revision(), before);
}

}  // namespace
}  // namespace velmoran
