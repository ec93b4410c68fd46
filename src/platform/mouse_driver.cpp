#include "platform/mouse_driver.h"

#include <cstdint>

#include "platform/system.h"

namespace velmoran::sys {
namespace {

MouseReport current;
bool present = false;
// The game's own shape (character 4 in bright white on the cell's background) until the
// program defines one.
uint16_t screen_mask = 0x7000;
uint16_t cursor_mask = 0x0F04;

}  // namespace

void ForgetMouseDriver() {
  current = MouseReport{};
  present = false;
  screen_mask = 0x7000;
  cursor_mask = 0x0F04;
}

int MouseDriverReset() {
  ForgetMouseDriver();
  const int buttons = InstalledDevices().terminal->MouseButtonCount();
  present = buttons > 0;
  SetMouseCursorVisible(false);
  return buttons;
}

void MouseDriverShow() {
  if (present) SetMouseCursorVisible(true);
}

void MouseDriverHide() {
  SetMouseCursorVisible(false);
}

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

void MouseDriverDefineTextCursor(int type, int screen, int cursor) {
  if (type != 0) return;
  screen_mask = static_cast<uint16_t>(screen);
  cursor_mask = static_cast<uint16_t>(cursor);
}

ScreenCell MouseCursorCell(const ScreenCell& under) {
  const uint16_t word = static_cast<uint16_t>(under.Attr << 8 | under.Char);
  const uint16_t shown = static_cast<uint16_t>((word & screen_mask) ^ cursor_mask);
  return ScreenCell{static_cast<uint8_t>(shown & 0xFF), static_cast<uint8_t>(shown >> 8)};
}

}  // namespace velmoran::sys
