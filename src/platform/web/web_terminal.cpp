#include "platform/web/web_terminal.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/mouse_driver.h"
#include "platform/system.h"

namespace velmoran {
namespace {

// Monochrome output knows black, white and the bright form, as on a monochrome monitor.
uint8_t MonochromeAttr(uint8_t attr) {
  const int fg = attr & 15;
  const int bg = (attr >> 4) & 7;
  const int shown_fg = (fg & 7) != 0 ? 7 | (fg & 8) : 0;
  const int shown_bg = bg != 0 ? 7 : 0;
  return static_cast<uint8_t>(shown_fg | (shown_bg << 4) | (attr & 0x80));
}

std::chrono::duration<double> Seconds(double seconds) {
  return std::chrono::duration<double>(std::clamp(seconds, 0.0, 1.0));
}

}  // namespace

void WebTerminal::Present(const TextScreen& screen, bool mouse_cursor_shown) {
  const std::lock_guard lock(mutex_);
  shown_ = screen;
  mouse_cursor_shown_ = mouse_cursor_shown;
  BuildFrameLocked();
}

void WebTerminal::BuildFrameLocked() {
  const bool colour = shown_.ColourOutput();
  for (int row = 1; row <= TextScreen::ROWS; ++row) {
    for (int col = 1; col <= TextScreen::COLS; ++col) {
      ScreenCell cell = shown_.CellAt(row, col);
      if (mouse_cursor_shown_ && row == mouse_row_ && col == mouse_col_)
        cell = sys::MouseCursorCell(cell);
      const size_t at = static_cast<size_t>(((row - 1) * TextScreen::COLS + col - 1) * 2);
      frame_.Cells[at] = cell.Char;
      frame_.Cells[at + 1] = colour ? cell.Attr : MonochromeAttr(cell.Attr);
    }
  }
  frame_.Border = colour ? shown_.Border() : 0;
  frame_.CursorRow = shown_.CursorShown() ? shown_.CursorRow() : 0;
  frame_.CursorCol = shown_.CursorShown() ? shown_.CursorCol() : 0;
  ++frame_.Revision;
}

bool WebTerminal::FrameAfter(uint32_t revision, WebFrame& frame) {
  const std::lock_guard lock(mutex_);
  if (frame_.Revision == revision) return false;
  std::memcpy(&frame, &frame_, sizeof frame);
  return true;
}

void WebTerminal::CopyCells(uint8_t* cells) {
  const std::lock_guard lock(mutex_);
  std::memcpy(cells, frame_.Cells, sizeof frame_.Cells);
}

void WebTerminal::Push(InputEvent event) {
  const std::lock_guard lock(mutex_);
  if (event.kind == InputEvent::Kind::Mouse) {
    const int row = std::clamp(event.mouse.Y / 8 + 1, 1, TextScreen::ROWS);
    const int col = std::clamp(event.mouse.X / 8 + 1, 1, TextScreen::COLS);
    // The cursor follows the mouse at once, even while the game is busy.
    if (row != mouse_row_ || col != mouse_col_) {
      mouse_row_ = row;
      mouse_col_ = col;
      if (mouse_cursor_shown_) BuildFrameLocked();
    }
  }
  events_.push_back(std::move(event));
  arrived_.notify_all();
}

std::optional<InputEvent> WebTerminal::Poll() {
  const std::lock_guard lock(mutex_);
  if (events_.empty()) return std::nullopt;
  InputEvent event = std::move(events_.front());
  events_.pop_front();
  return event;
}

void WebTerminal::WaitForInput(double seconds) {
  std::unique_lock lock(mutex_);
  arrived_.wait_for(lock, Seconds(seconds), [this] { return !events_.empty(); });
}

void WebTerminal::Rest(double seconds) { std::this_thread::sleep_for(Seconds(seconds)); }

}  // namespace velmoran
