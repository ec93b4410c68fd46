/*
 * Copies a rectangle of screen cells, characters and colours, and writes it back in the same place
 * or another. Keep and PutBack both go row by row, so a cell's index alone gives its place.
 */
#include "display/kept_cells.h"

#include <algorithm>
#include <utility>

#include "platform/system.h"

namespace velmoran {
namespace {

bool OnScreen(int row, int col) {
  return row >= 1 && row <= TextScreen::ROWS && col >= 1 && col <= TextScreen::COLS;
}

}  // namespace

KeptCells KeptCells::Keep(int top, int left, int bottom, int right) {
  KeptCells kept;
  kept.top_ = top;
  kept.left_ = left;
  if (bottom < top || right < left) return kept;
  kept.rows_ = bottom - top + 1;
  kept.cols_ = right - left + 1;
  kept.cells_.reserve(static_cast<size_t>(kept.rows_) * static_cast<size_t>(kept.cols_));
  const TextScreen& screen = sys::Screen();
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) {
      // The blank holds the missing cell's place, so later cells keep their index.
      kept.cells_.push_back(OnScreen(row, col) ? screen.CellAt(row, col) : ScreenCell{});
    }
  }
  return kept;
}

KeptCells KeptCells::FromCells(int rows, int cols, std::vector<ScreenCell> cells) {
  KeptCells kept;
  kept.rows_ = rows;
  kept.cols_ = cols;
  kept.cells_ = std::move(cells);
  return kept;
}

void KeptCells::PutBack(int top, int left) const {
  // An empty copy writes nothing, and cols_ is never zero in the divisions below.
  if (rows_ < 1 || cols_ < 1) return;
  TextScreen& screen = sys::Screen();
  const size_t count = std::min(cells_.size(), static_cast<size_t>(rows_) * cols_);
  for (size_t i = 0; i < count; ++i) {
    // With 5 columns, index 7 lands at top + 1, left + 2.
    const int row = top + static_cast<int>(i) / cols_;
    const int col = left + static_cast<int>(i) % cols_;
    if (OnScreen(row, col)) screen.PutCell(row, col, cells_[i].Char, cells_[i].Attr);
  }
}

}  // namespace velmoran
