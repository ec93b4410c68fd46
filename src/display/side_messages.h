#pragma once
// Each side's message line and colours.
#include <string_view>

namespace velmoran {

struct ScreenPlace {
  int line = 0;
  int col = 0;
};

// How a side's text is coloured: its colour, the bright form, the bright form blinking.
enum class MessageStyle { Plain = 0, Bright = 1, BrightBlinking = 2 };

// Sets the side's colours in the given style; a value outside the three leaves them.
void SetSideColour(int side, MessageStyle style);
ScreenPlace SideMessagePosition(int side);
// Writes the text on the side's line, clears the rest of it, cursor after the text.
void ShowSideMessage(int side, std::string_view text, MessageStyle style);
void ClearSideMessage(int side);

}  // namespace velmoran
