#pragma once
// The mouse driver's five functions, made from the terminal's mouse reports.
#include "platform/devices.h"

namespace velmoran::sys {

// Function 0: resets the driver; the number of buttons, 0 when there is no mouse.
int MouseDriverReset();
// Functions 1 and 2: show or hide the text cursor.
void MouseDriverShow();
void MouseDriverHide();
// Function 3: buttons and position in pixels (640 x 200, 8 x 8 per cell). A press that
// arrived is seen by at least one read before its release is.
MouseReport MouseDriverRead();
// Function 10: the text cursor. The software cursor (type 0) shows each cell under the
// mouse as (cell AND screen_mask) XOR cursor_mask, the cell taken as attribute * 256 +
// character; the hardware cursor (type 1) is not available and leaves the shape as it was.
void MouseDriverDefineTextCursor(int type, int screen_mask, int cursor_mask);

// Back to the state before any reset: no mouse, the game's cursor shape. Part of
// sys::Install.
void ForgetMouseDriver();

// How the terminal draws the cell under the mouse while the cursor is shown.
ScreenCell MouseCursorCell(const ScreenCell& under);

}  // namespace velmoran::sys
