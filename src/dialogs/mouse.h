#pragma once
// The mouse for prompts and square picking, over the platform's mouse driver.
#include "core/board.h"

namespace velmoran {

struct MouseValues {
  Flag MousePresent = 0;
  Flag MouseCursorShown = 0;
  int16_t MouseButtons = 0;
  int16_t MouseColumn = 0;
  int16_t MouseRow = 0;
  // Each reading is shown on the screen (while the search display is on).
  bool ReadingsShown = false;
};
extern MouseValues Mouse;
// The mouse values as a freshly started program has them.
void ResetMouseValues();

// Looks for the mouse (not with `no_mouse`) and sets MousePresent; the pointer stays hidden
// and its readings are not shown.
void MouseInit(bool no_mouse);
// Whether MousePoll shows each reading at the start of line 23: the program turns it on
// with the search display.
void ShowMouseReadings(bool shown);
// Shows the pointer and sets MouseCursorShown (nothing without a mouse).
void MouseShow();
// Hides the pointer and clears MouseCursorShown.
void MouseHide();
// Reads the buttons and the cell under the pointer into MouseButtons, MouseRow and
// MouseColumn (with ShowMouseReadings on, also shown at the start of line 23).
void MousePoll();
// Waits until every button is up: a click counts on its release.
void MouseWaitRelease();
// The pointer's shape: a bright white diamond over the cell's own background.
void MouseSetTextCursor();

}  // namespace velmoran
