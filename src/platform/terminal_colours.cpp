#include "platform/terminal_colours.h"

namespace velmoran {

int TerminalColourOfPc(int pc_colour) {
  static constexpr int kOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kOrder[pc_colour & 7] | (pc_colour & 8);
}

CellLook LookOfAttr(uint8_t attr, bool colour_output, const TerminalAbilities& abilities) {
  int fg = attr & 15;
  int bg = (attr >> 4) & 7;
  bool blink = (attr & 0x80) != 0;
  // Monochrome: any background shows as white, a foreground as black or white, bright
  // only where it is white.
  if (!colour_output || abilities.Colours == 0) {
    bg = bg != 0 ? 7 : 0;
    fg = (fg & 7) != 0 ? 7 | (fg & 8) : 0;
  }
  if (blink && !abilities.CanBlink) {
    blink = false;
    fg |= 8;
  }
  CellLook look;
  look.Blink = blink;
  if (abilities.Colours == 0) {
    look.Fg = -1;
    look.Bg = -1;
    look.Reverse = bg == 7;
    look.Bold = (fg & 8) != 0;
    return look;
  }
  look.Bg = TerminalColourOfPc(bg);
  if (abilities.Colours >= 16) {
    look.Fg = TerminalColourOfPc(fg);
  } else {
    look.Fg = TerminalColourOfPc(fg & 7);
    look.Bold = (fg & 8) != 0;
  }
  return look;
}

}  // namespace velmoran
