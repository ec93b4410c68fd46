#include "dialogs/mouse.h"

#include "display/number_fields.h"
#include "platform/mouse_driver.h"
#include "platform/system.h"

namespace velmoran {

MouseValues Mouse;

namespace {

constexpr int CELL_PIXELS = 8;

// Buttons, column and row in bright white on black at the start of line 23.
void ShowMouseDiagnostics() {
  TextScreen& screen = sys::Screen();
  screen.Locate(23, 1);
  screen.SetColour(15, 0);
  screen.Print(SpacedNumber(Mouse.MouseButtons) + " " + SpacedNumber(Mouse.MouseColumn) + " " +
               SpacedNumber(Mouse.MouseRow) + " ");
}

}  // namespace

void MouseInit(bool no_mouse) {
  Mouse = MouseValues{};
  if (no_mouse) return;
  Mouse.MousePresent = AsFlag(sys::MouseDriverReset() != 0);
  if (Mouse.MousePresent) MouseSetTextCursor();
}

void MouseShow() {
  if (!Mouse.MousePresent) return;
  sys::MouseDriverShow();
  Mouse.MouseCursorShown = -1;
}

void MouseHide() {
  if (Mouse.MousePresent) sys::MouseDriverHide();
  Mouse.MouseCursorShown = 0;
}

void MousePoll() {
  if (!Mouse.MousePresent) return;
  const MouseReport report = sys::MouseDriverRead();
  Mouse.MouseButtons = static_cast<int16_t>(report.Buttons);
  Mouse.MouseColumn = static_cast<int16_t>(report.X / CELL_PIXELS + 1);
  Mouse.MouseRow = static_cast<int16_t>(report.Y / CELL_PIXELS + 1);
  if (Mouse.ReadingsShown) ShowMouseDiagnostics();
}

// A click counts on release; holding a button keeps the caller here, until the program
// is asked to end.
void MouseWaitRelease() {
  while (Mouse.MouseButtons != 0 && !sys::CutShort()) MousePoll();
}

// A diamond in bright white over the background of the cell under the mouse.
void MouseSetTextCursor() {
  if (Mouse.MousePresent) sys::MouseDriverDefineTextCursor(0, 0x7000, 0x0F04);
}

void ShowMouseReadings(bool shown) {
  Mouse.ReadingsShown = shown;
}

void ResetMouseValues() {
  Mouse = MouseValues{};
}

}  // namespace velmoran
