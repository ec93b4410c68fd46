#pragma once
// The page as a terminal. The game runs on a thread of its own; the page's thread hands
// it keys and mouse reports through the functions below and takes the frames it draws on
// its canvas. A mutex guards the little they share. (A closing page runs nothing more, so
// no request to end the program ever comes from it.)
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

#include "platform/devices.h"
#include "platform/side_panel.h"
#include "platform/text_screen.h"

namespace velmoran {

// The most columns of the side panel a frame carries, however wide the window.
inline constexpr int WEB_PANEL_COLS = 80;

// What the page draws: the cells as the screen shows them (the mouse cursor and the
// monochrome look applied), the border colour, the text cursor, and the side panel's
// lines that the room beside the canvas shows (none when it has too little).
struct WebFrame {
  uint32_t Revision = 0;
  int32_t Border = 0;
  int32_t CursorRow = 0;  // 1-based; 0 when the text cursor is hidden
  int32_t CursorCol = 0;
  int32_t PanelCols = 0;  // the panel's width; 0 when it is not shown
  int32_t PanelRows = 0;  // its lines shown, from the top
  uint8_t Cells[TextScreen::ROWS * TextScreen::COLS * 2] = {};  // character, attribute
  // A line of WEB_PANEL_COLS cells a row; cells past a line's end are blank.
  uint8_t PanelCells[TextScreen::ROWS * WEB_PANEL_COLS * 2] = {};
};
// The page reads the frame at these byte offsets.
static_assert(offsetof(WebFrame, PanelCols) == 16 && offsetof(WebFrame, Cells) == 24);
static_assert(offsetof(WebFrame, PanelCells) == 24 + TextScreen::ROWS * TextScreen::COLS * 2);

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
  // The panel goes beside the canvas when the page has room there for its width.
  void PresentSidePanel(const SidePanel& panel) override;
  PanelRoom SidePanelRoom() override;

  // From the page's thread.
  // The cells the page has beside the canvas at the window's present size.
  void SetPanelRoom(PanelRoom room);
  void Push(InputEvent event);
  // The latest frame when it is newer than `revision`; false otherwise.
  bool FrameAfter(uint32_t revision, WebFrame& frame);
  // The cells of the latest frame.
  void CopyCells(uint8_t* cells);

 private:
  void BuildFrameLocked();
  void BuildPanelLocked(bool colour);

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<InputEvent> events_;

  TextScreen shown_;
  bool mouse_cursor_shown_ = false;
  int mouse_row_ = 0;  // 1-based cell of the last mouse report, 0 before any
  int mouse_col_ = 0;
  SidePanel panel_;
  PanelRoom panel_room_;
  WebFrame frame_;
};

}  // namespace velmoran
