#pragma once
// Each side's message line and colours.
#include <string_view>

namespace velmoran {

struct ScreenPlace {
  int line = 0;
  int col = 0;
};

// style 0 plain, 1 bright, 2 bright and blinking; any other leaves the colours.
void SetSideColour(int side, int style);
ScreenPlace SideMessagePosition(int side);
// Writes the text on the side's line, clears the rest of it, cursor after the text.
void ShowSideMessage(int side, std::string_view text, int style);
void ClearSideMessage(int side);

}  // namespace velmoran
