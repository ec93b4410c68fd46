#include "core/game_state.h"
#include "display/side_messages.h"
#include "platform/system.h"

namespace velmoran {

void SetSideColour(int side, int style) {
  const GameState& g = Game;
  const int base = side == WHITE ? g.WhiteColour : g.BlackColour;
  int fg = 0;
  switch (style) {
    case 0:
      fg = base;
      break;
    case 1:
      fg = base + g.BrightOffset;
      break;
    case 2:
      fg = base + g.BrightOffset + 16;
      break;
    default:
      return;
  }
  sys::Screen().SetColour(fg, g.BackgroundColour);
}

}  // namespace velmoran
