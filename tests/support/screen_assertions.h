#pragma once
// Reading the cell model back in tests: texts and colours of a run of cells.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "platform/system.h"
#include "platform/text_screen.h"

namespace velmoran::testing {

// The characters of `length` cells from (row, col), as code page 437 bytes.
inline std::string CellText(int row, int col, int length) {
  return sys::Screen().RowText(row).substr(static_cast<size_t>(col - 1),
                                           static_cast<size_t>(length));
}

// The same as UTF-8, for pictures such as "≡K≡".
inline std::string CellUtf8(int row, int col, int length) {
  return Cp437ToUtf8(CellText(row, col, length));
}

// Every cell of the run shows foreground fg on background bg.
inline ::testing::AssertionResult CellsInColours(int row, int col, int length, int fg, int bg) {
  for (int c = col; c < col + length; ++c) {
    const uint8_t attr = sys::Screen().AttrAt(row, c);
    if (AttrFg(attr) != fg || AttrBg(attr) != bg) {
      return ::testing::AssertionFailure()
             << "cell (" << row << ", " << c << ") shows " << AttrFg(attr) << " on " << AttrBg(attr)
             << ", expected " << fg << " on " << bg;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace velmoran::testing
