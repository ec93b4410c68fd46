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
};
extern MouseValues Mouse;
// The mouse values as a freshly started program has them.
void ResetMouseValues();

void MouseInit();
void MouseShow();
void MouseHide();
void MousePoll();
void MouseWaitRelease();
void MouseSetTextCursor();

}  // namespace velmoran
