/*
 * Turns the game's text screen and side panel into a frame of character and attribute bytes that
 * the page copies out, and carries the page's key and mouse events back through a queue. Present,
 * PresentSidePanel, SetPanelRoom and a moving mouse cursor each store their new input and rebuild
 * the frame under mutex_, so the page never copies a half-built one. Push wakes WaitForInput,
 * after which Poll takes the events in order of arrival. Functions named Locked expect the caller
 * to hold mutex_, which is not recursive.
 */
#include "platform/web/web_terminal.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/mouse_driver.h"
#include "platform/system.h"

namespace velmoran {
namespace {

// Monochrome output knows black, white and the bright form, as on a monochrome monitor.
uint8_t MonochromeAttr(uint8_t attr) {
  // The low four bits are the foreground, bits 4 to 6 the background, and bit 7 passes through
  // unchanged. For example 0x8C (foreground 12, background 0) becomes 0x8F, while foreground 8 has
  // no colour bits and turns into 0.
  const int fg = attr & 15;
  const int bg = (attr >> 4) & 7;
  const int shown_fg = (fg & 7) != 0 ? 7 | (fg & 8) : 0;
  const int shown_bg = bg != 0 ? 7 : 0;
  return static_cast<uint8_t>(shown_fg | (shown_bg << 4) | (attr & 0x80));
}

std::chrono::duration<double> Seconds(double seconds) {
  // A wait lasts one second at most, so a caller that needs longer has to call again; a negative
  // time becomes zero.
  return std::chrono::duration<double>(std::clamp(seconds, 0.0, 1.0));
}

}  // namespace

void WebTerminal::Present(const TextScreen& screen, bool mouse_cursor_shown) {
  const std::lock_guard lock(mutex_);
  // The whole screen is kept, since a mouse move or a new panel may rebuild the frame later
  // without another call from the game.
  shown_ = screen;
  mouse_cursor_shown_ = mouse_cursor_shown;
  BuildFrameLocked();
}

void WebTerminal::BuildFrameLocked() {
  const bool colour = shown_.ColourOutput();
  for (int row = 1; row <= TextScreen::ROWS; ++row) {
    for (int col = 1; col <= TextScreen::COLS; ++col) {
      ScreenCell cell = shown_.CellAt(row, col);
      // Both cells are 1-based, and the mouse's stays 0, 0 until its first report, so no cell
      // matches before then.
      if (mouse_cursor_shown_ && row == mouse_row_ && col == mouse_col_)
        cell = sys::MouseCursorCell(cell);
      // Two bytes a cell, row by row: row 2, column 3 starts at (COLS + 2) * 2.
      const size_t at = static_cast<size_t>(((row - 1) * TextScreen::COLS + col - 1) * 2);
      frame_.Cells[at] = cell.Char;
      frame_.Cells[at + 1] = colour ? cell.Attr : MonochromeAttr(cell.Attr);
    }
  }
  frame_.Border = colour ? shown_.Border() : 0;
  // The border has to be set first, because the panel's padding takes its colour.
  BuildPanelLocked(colour);
  frame_.CursorRow = shown_.CursorShown() ? shown_.CursorRow() : 0;
  frame_.CursorCol = shown_.CursorShown() ? shown_.CursorCol() : 0;
  // FrameAfter tells a new frame by this number, so every rebuild must change it.
  ++frame_.Revision;
}

void WebTerminal::BuildPanelLocked(bool colour) {
  // The room is cut to what PanelCells can hold, however large the window is.
  const PanelRoom room{std::min(panel_room_.cols, WEB_PANEL_COLS),
                       std::min(panel_room_.rows, TextScreen::ROWS)};
  const std::vector<PanelLine> lines = VisiblePanelLines(panel_, room);
  // Clears what a longer or wider panel left behind in the cells this one does not fill.
  std::memset(frame_.PanelCells, 0, sizeof frame_.PanelCells);
  frame_.PanelCols = lines.empty() ? 0 : panel_.width;
  frame_.PanelRows = static_cast<int32_t>(lines.size());
  for (size_t row = 0; row < lines.size(); ++row) {
    const uint8_t attr = colour ? lines[row].attr : MonochromeAttr(lines[row].attr);
    const std::string& text = lines[row].text;
    // Past a line's end the border colour shows, as in a terminal's margin.
    for (int col = 0; col < frame_.PanelCols; ++col) {
      // The stride is WEB_PANEL_COLS and not the panel's width, so each row starts at a fixed
      // place for the page.
      const size_t at = (row * WEB_PANEL_COLS + static_cast<size_t>(col)) * 2;
      const size_t k = static_cast<size_t>(col);
      const bool in_line = k < text.size();
      frame_.PanelCells[at] = in_line ? static_cast<uint8_t>(text[k]) : ' ';
      frame_.PanelCells[at + 1] = in_line ? attr : static_cast<uint8_t>(7 | (frame_.Border << 4));
    }
  }
}

void WebTerminal::PresentSidePanel(const SidePanel& panel) {
  const std::lock_guard lock(mutex_);
  panel_ = panel;
  BuildFrameLocked();
}

PanelRoom WebTerminal::SidePanelRoom() {
  const std::lock_guard lock(mutex_);
  return panel_room_;
}

void WebTerminal::SetPanelRoom(PanelRoom room) {
  const std::lock_guard lock(mutex_);
  // An unchanged room causes no rebuild and so no new revision for the page to draw.
  if (room == panel_room_) return;
  panel_room_ = room;
  BuildFrameLocked();
}

bool WebTerminal::FrameAfter(uint32_t revision, WebFrame& frame) {
  const std::lock_guard lock(mutex_);
  // Tests for a difference, not for a greater number, so the count may wrap around. A caller that
  // starts with revision 0 gets nothing until the first build.
  if (frame_.Revision == revision) return false;
  std::memcpy(&frame, &frame_, sizeof frame);
  return true;
}

void WebTerminal::CopyCells(uint8_t* cells) {
  const std::lock_guard lock(mutex_);
  // The caller's buffer must hold ROWS * COLS * 2 bytes.
  std::memcpy(cells, frame_.Cells, sizeof frame_.Cells);
}

void WebTerminal::Push(InputEvent event) {
  const std::lock_guard lock(mutex_);
  if (event.kind == InputEvent::Kind::Mouse) {
    // Mouse positions count eight units to a cell: Y = 17 gives 17 / 8 + 1 = row 3. Positions
    // outside the screen go to its nearest edge.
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
  // The condition is tested before sleeping and after each wake-up, so an event already queued
  // returns at once. The mutex is released during the wait, which lets Push in.
  arrived_.wait_for(lock, Seconds(seconds), [this] { return !events_.empty(); });
}

// Sleeps without the mutex, so the page can go on pushing events and taking frames; input does not
// shorten it.
void WebTerminal::Rest(double seconds) { std::this_thread::sleep_for(Seconds(seconds)); }

}  // namespace velmoran
