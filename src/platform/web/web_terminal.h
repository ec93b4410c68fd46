#pragma once
// The page as a terminal. The game runs on a thread of its own; the page's thread hands
// it keys and mouse reports through the functions below and takes the frames it draws on
// its canvas. A mutex guards the little they share. (A closing page runs nothing more, so
// no request to end the program ever comes from it.)
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/devices.h"
#include "platform/text_screen.h"

namespace velmoran {

// What the page draws: the cells as the screen shows them (the mouse cursor and the
// monochrome look applied), the border colour and the text cursor.
struct WebFrame {
  uint32_t Revision = 0;
  int32_t Border = 0;
  int32_t CursorRow = 0;  // 1-based; 0 when the text cursor is hidden
  int32_t CursorCol = 0;
  uint8_t Cells[TextScreen::ROWS * TextScreen::COLS * 2] = {};  // character, attribute
};

class WebTerminal : public TerminalDevice {
 public:
  WebTerminal() = default;
  WebTerminal(const WebTerminal&) = delete;
  WebTerminal& operator=(const WebTerminal&) = delete;

  void Present(const TextScreen& screen, bool mouse_cursor_shown) override;
  std::optional<InputEvent> Poll() override;
  void WaitForInput(double seconds) override;
  void Rest(double seconds) override;
  int MouseButtonCount() override { return 3; }
  bool IsMonochrome() override { return false; }
  // A tab may be closed at any moment, and a closing page runs nothing more.
  bool ClosesWithoutNotice() override { return true; }

  // From the page's thread.
  void Push(InputEvent event);
  // The latest frame when it is newer than `revision`; false otherwise.
  bool FrameAfter(uint32_t revision, WebFrame& frame);
  // The cells of the latest frame.
  void CopyCells(uint8_t* cells);

 private:
  void BuildFrameLocked();

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<InputEvent> events_;

  TextScreen shown_;
  bool mouse_cursor_shown_ = false;
  int mouse_row_ = 0;  // 1-based cell of the last mouse report, 0 before any
  int mouse_col_ = 0;
  WebFrame frame_;
};

}  // namespace velmoran
