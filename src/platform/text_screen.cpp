/*
 * Writes characters into a fixed grid of cells at a cursor and scrolls the grid when text runs
 * past its end. Printed text goes through PrintChar, which uses the position, colours and pending
 * wrap that earlier calls left behind. Each write to the cells raises the revision number, while
 * Locate and SetColour leave it alone.
 */
#include "platform/text_screen.h"

#include <algorithm>

#include "platform/cp437.h"

namespace velmoran {

int TextScreen::Index(int row, int col) {
  row = std::clamp(row, 1, ROWS);
  col = std::clamp(col, 1, COLS);
  // Row 2, column 1 gives 80; row 25, column 80 gives 1999, the last cell.
  return (row - 1) * COLS + (col - 1);
}

void TextScreen::Locate(int row, int col) {
  row_ = std::clamp(row, 1, ROWS);
  col_ = std::clamp(col, 1, COLS);
  wrap_pending_ = false;
}

void TextScreen::SetColour(int fg, int bg) {
  fg_ = fg & 31;
  bg_ = bg & 7;
}

void TextScreen::ScrollUp() {
  std::copy(cells_.begin() + COLS, cells_.end(), cells_.begin());
  const ScreenCell blank{' ', MakeAttr(fg_, bg_)};
  std::fill(cells_.end() - COLS, cells_.end(), blank);
  ++revision_;
}

void TextScreen::NewLine() {
  wrap_pending_ = false;
  col_ = 1;
  if (row_ < ROWS) {
    ++row_;
  } else {
    ScrollUp();
  }
}

void TextScreen::PrintChar(uint8_t ch) {
  if (wrap_pending_) NewLine();
  cells_[Index(row_, col_)] = ScreenCell{ch, MakeAttr(fg_, bg_)};
  ++revision_;
  if (col_ < COLS) {
    ++col_;
  } else if (row_ < ROWS) {
    col_ = 1;
    ++row_;
  } else {
    // The cursor stays on the last cell and the scroll is put off until the next character; Locate
    // or Clear cancels it.
    wrap_pending_ = true;
  }
}

void TextScreen::Print(std::string_view cp437) {
  for (char c : cp437) PrintChar(static_cast<uint8_t>(c));
}

void TextScreen::Clear() {
  cells_.fill(ScreenCell{' ', MakeAttr(fg_, bg_)});
  row_ = 1;
  col_ = 1;
  wrap_pending_ = false;
  ++revision_;
}

void TextScreen::PutCell(int row, int col, uint8_t ch, uint8_t attr) {
  // Without this check Index would clamp the position and overwrite a cell at the edge.
  if (row < 1 || row > ROWS || col < 1 || col > COLS) return;
  cells_[Index(row, col)] = ScreenCell{ch, attr};
  ++revision_;
}

std::string TextScreen::RowText(int row) const {
  std::string text;
  for (int c = 1; c <= COLS; ++c) text += static_cast<char>(CharAt(row, c));
  return text;
}

std::string TextScreen::RowUtf8(int row) const {
  return Cp437ToUtf8(RowText(row));
}

}  // namespace velmoran
