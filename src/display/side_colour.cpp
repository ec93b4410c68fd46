#include "core/game_state.h"
#include "display/side_messages.h"
#include "platform/system.h"

namespace velmoran {

void SetSideColour(int side, MessageStyle style) {
  const GameState& g = Game;
  const int base = side == WHITE ? g.WhiteColour : g.BlackColour;
  int fg = 0;
  switch (style) {
    case MessageStyle::Plain:
      fg = base;
      break;
    case MessageStyle::Bright:
      fg = base + g.BrightOffset;
      break;
    case MessageStyle::BrightBlinking:
      fg = base + g.BrightOffset + 16;
      break;
    default:
      return;
  }
  sys::Screen().SetColour(fg, g.BackgroundColour);
}

}  // namespace velmoran
