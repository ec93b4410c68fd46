#pragma once
// The cells a window or a question covers, kept so that they go back exactly: every
// window, question line and message line that hides part of the screen keeps it this way.
#include <vector>

#include "platform/text_screen.h"

namespace velmoran {

class KeptCells {
 public:
  KeptCells() = default;
  // Rows top..bottom by columns left..right (1-based, inclusive); a cell off the screen is
  // kept as a blank. Nothing is kept when bottom < top or right < left.
  static KeptCells Keep(int top, int left, int bottom, int right);
  // The cells of `rows` x `cols` from `cells`, row by row; fewer cells than the size
  // says are written back as far as they go.
  static KeptCells FromCells(int rows, int cols, std::vector<ScreenCell> cells);

  // Writes the cells back where they were kept.
  void PutBack() const { PutBack(top_, left_); }
  // Writes them back with the first cell at (top, left); cells that would fall off the
  // screen are left out.
  void PutBack(int top, int left) const;

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  const std::vector<ScreenCell>& Cells() const { return cells_; }
  friend bool operator==(const KeptCells&, const KeptCells&) = default;

 private:
  int top_ = 1;
  int left_ = 1;
  int rows_ = 0;
  int cols_ = 0;
  std::vector<ScreenCell> cells_;
};

}  // namespace velmoran
