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
// Function 10: the text cursor; only the software cursor (type 0) with character
// `cursor_mask & 0xFF` is supported, drawn by the terminal over the cell.
void MouseDriverDefineTextCursor(int type, int screen_mask, int cursor_mask);

}  // namespace velmoran::sys
