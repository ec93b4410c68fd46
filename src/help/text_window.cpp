#include "help/text_window.h"

#include <algorithm>

#include "core/game_state.h"
#include "platform/system.h"

namespace velmoran {
namespace {

inline constexpr char FULL_BLOCK = static_cast<char>(219);

bool OnScreen(int row, int col) {
  return row >= 1 && row <= TextScreen::ROWS && col >= 1 && col <= TextScreen::COLS;
}

}  // namespace

void SaveRect(int top, int left, int bottom, int right, std::string& buffer) {
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  buffer.assign(2, '\0');
  if (width < 1 || height < 1) return;
  buffer[0] = static_cast<char>(width - 1);
  buffer[1] = static_cast<char>(height - 1);
  const TextScreen& s = sys::Screen();
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) {
      const ScreenCell cell = OnScreen(row, col) ? s.CellAt(row, col) : ScreenCell{};
      buffer += static_cast<char>(cell.Char);
      buffer += static_cast<char>(cell.Attr);
    }
  }
}

void RestoreRect(int top, int left, std::string_view buffer) {
  if (buffer.size() < 2) return;
  const int width = static_cast<unsigned char>(buffer[0]) + 1;
  const int height = static_cast<unsigned char>(buffer[1]) + 1;
  TextScreen& s = sys::Screen();
  size_t at = 2;
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c, at += 2) {
      if (at + 1 >= buffer.size()) return;
      const int row = top + r;
      const int col = left + c;
      if (!OnScreen(row, col)) continue;
      s.PutCell(row, col, static_cast<uint8_t>(buffer[at]), static_cast<uint8_t>(buffer[at + 1]));
    }
  }
}

void OpenTextWindow(int top, int left, int height, int width, int fg, int bg, std::string& buffer) {
  buffer.reserve(2 * static_cast<size_t>(width) * height + 4);
  SaveRect(top, left, top + height - 1, left + width - 1, buffer);
  TextScreen& s = sys::Screen();
  s.SetColour(fg, bg);
  const uint8_t attr = MakeAttr(fg, bg);
  for (int row = top; row < top + height; ++row) {
    for (int col = left; col < left + width; ++col) {
      if (OnScreen(row, col)) s.PutCell(row, col, ' ', attr);
    }
  }
}

void CloseTextWindow(int top, int left, std::string_view buffer) {
  RestoreRect(top, left, buffer);
}

void DrawBar(int row, int col, std::string_view caption) {
  TextScreen& s = sys::Screen();
  if (Game.ColourMode) {
    s.SetColour(13, 1);
  } else {
    s.SetColour(15, 0);
  }
  const int width = TextScreen::COLS;
  const int lead = std::max(0, (width - static_cast<int>(caption.size())) / 2);
  s.Locate(row, col);
  s.Print(std::string(lead, FULL_BLOCK) + std::string(caption.substr(0, width)));
  const int written = lead + static_cast<int>(std::min<size_t>(caption.size(), width));
  s.Print(std::string(std::max(0, width - written), FULL_BLOCK));
  s.SetColour(7, 0);
}

}  // namespace velmoran
