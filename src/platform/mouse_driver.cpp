#include "platform/mouse_driver.h"

#include "platform/system.h"

namespace velmoran::sys {
namespace {

MouseReport current;
bool present = false;

}  // namespace

int MouseDriverReset() {
  current = MouseReport{};
  const int buttons = InstalledDevices().terminal->MouseButtonCount();
  present = buttons > 0;
  SetMouseCursorVisible(false);
  return buttons;
}

void MouseDriverShow() {
  if (present) SetMouseCursorVisible(true);
}

void MouseDriverHide() { SetMouseCursorVisible(false); }

MouseReport MouseDriverRead() {
  if (!present) return current;
  MouseReport report;
  bool any = false;
  // Apply reports in order, stopping at the first press so that it is seen.
  while (TakeMouseReport(report)) {
    any = true;
    current = report;
    if (current.Buttons != 0) break;
  }
  // A button held down means the caller is waiting for its release: sleep a little.
  if (!any && current.Buttons != 0) Idle(0.01);
  return current;
}

void MouseDriverDefineTextCursor(int, int, int) {}

}  // namespace velmoran::sys
