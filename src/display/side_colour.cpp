/*
 * Turns a side and a style into the screen's current colours, which stay set for whatever is
 * printed next.
 */
#include "display/side_messages.h"
#include "platform/system.h"

namespace velmoran {

void SetSideColour(const Palette& palette, Side side, MessageStyle style) {
  const int base = side == Side::WHITE ? palette.white_side : palette.black_side;
  int fg = 0;
  switch (style) {
    case MessageStyle::Plain:
      fg = base;
      break;
    case MessageStyle::Bright:
      fg = base + palette.bright_offset;
      break;
    case MessageStyle::BrightBlinking:
      // With the default palette, WHITE gives 3 + 8 + 16 = 27.
      fg = base + palette.bright_offset + 16;
      break;
    default:
      return;
  }
  sys::Screen().SetColour(fg, palette.background);
}

}  // namespace velmoran
