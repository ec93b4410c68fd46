#pragma once
// How a terminal shows one cell's attribute, given what it can do: 16 colours or 8
// (bright through bold) or none, blinking or not, colour or monochrome output.
#include <cstdint>

namespace velmoran {

struct TerminalAbilities {
  int Colours = 256;  // 0 when the terminal has none
  bool CanBlink = true;
};

struct CellLook {
  int Fg = 7;  // terminal colour number: 0..7, or 8..15 for the bright forms
  int Bg = 0;  // terminal colour number 0..7
  bool Bold = false;
  bool Blink = false;
  bool Reverse = false;  // a terminal without colours: black on white
  friend bool operator==(const CellLook&, const CellLook&) = default;
};

// The PC's colour order (blue, green, cyan, red, ...) in the terminal's (red, green,
// yellow, blue, ...); 8..15 stay bright.
int TerminalColourOfPc(int pc_colour);

// The attribute byte of a cell as this terminal shows it. Monochrome output knows only
// black, white and the bright and blinking forms.
CellLook LookOfAttr(uint8_t attr, bool colour_output, const TerminalAbilities& abilities);

}  // namespace velmoran
