/*
 * Covers part of the text screen with a window and later puts the covered cells back. Opening
 * packs them into a byte string that the caller owns, and closing unpacks it, so the same buffer
 * must reach the closing call unchanged. Bars are drawn separately, over whatever is there.
 */
#include "help/text_window.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "display/kept_cells.h"
#include "platform/system.h"

namespace velmoran {
namespace {

inline constexpr char FULL_BLOCK = static_cast<char>(219);

}  // namespace

void SaveRect(int top, int left, int bottom, int right, std::string& buffer) {
  // The two size bytes are there even when no cell could be kept, and RestoreRect then finds no
  // cells after them.
  buffer.assign(2, '\0');
  const KeptCells kept = KeptCells::Keep(top, left, bottom, right);
  if (kept.Cells().empty()) return;
  buffer[0] = static_cast<char>(kept.Cols() - 1);
  buffer[1] = static_cast<char>(kept.Rows() - 1);
  for (const ScreenCell& cell : kept.Cells()) {
    buffer += static_cast<char>(cell.Char);
    buffer += static_cast<char>(cell.Attr);
  }
}

void RestoreRect(int top, int left, std::string_view buffer) {
  if (buffer.size() < 2) return;
  // Through unsigned char, because a plain char may be signed and a size byte above 127 would turn
  // negative.
  const int width = static_cast<unsigned char>(buffer[0]) + 1;
  const int height = static_cast<unsigned char>(buffer[1]) + 1;
  std::vector<ScreenCell> cells;
  // Stops before a last odd byte, which would be half a cell.
  for (size_t at = 2; at + 1 < buffer.size(); at += 2) {
    cells.push_back(
        ScreenCell{static_cast<uint8_t>(buffer[at]), static_cast<uint8_t>(buffer[at + 1])});
  }
  KeptCells::FromCells(height, width, std::move(cells)).PutBack(top, left);
}

void OpenTextWindow(int top, int left, int height, int width, int fg, int bg, std::string& buffer) {
  buffer.reserve(2 * static_cast<size_t>(width) * height + 4);
  // Must come before the fill, or the blanks would be saved instead of the covered cells.
  SaveRect(top, left, top + height - 1, left + width - 1, buffer);
  TextScreen& s = sys::Screen();
  s.SetColour(fg, bg);
  const uint8_t attr = MakeAttr(fg, bg);
  for (int row = top; row < top + height; ++row) {
    for (int col = left; col < left + width; ++col) {
      s.PutCell(row, col, ' ', attr);
    }
  }
}

void CloseTextWindow(int top, int left, std::string_view buffer) {
  RestoreRect(top, left, buffer);
}

void DrawBar(int row, int col, std::string_view caption, bool colour_mode) {
  TextScreen& s = sys::Screen();
  if (colour_mode) {
    s.SetColour(13, 1);
  } else {
    s.SetColour(15, 0);
  }
  const int width = TextScreen::COLS;
  // In 80 columns a caption of 12 gets 34 blocks on each side; one wider than the screen gets none
  // and is cut.
  const int lead = std::max(0, (width - static_cast<int>(caption.size())) / 2);
  s.Locate(row, col);
  s.Print(std::string(lead, FULL_BLOCK) + std::string(caption.substr(0, width)));
  const int written = lead + static_cast<int>(std::min<size_t>(caption.size(), width));
  s.Print(std::string(std::max(0, width - written), FULL_BLOCK));
  s.SetColour(7, 0);
}

}  // namespace velmoran
