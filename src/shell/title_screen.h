#pragma once
// The title screen shown once at start-up.
#include <string_view>

namespace velmoran {

// The program's title and notice line.
inline constexpr std::string_view TITLE_LINE =
    "VELMORAN 1.0 - TAFL ON A 9 X 9 BOARD: THE KING ESCAPES, THE ATTACKERS CLOSE IN.";

// Draws the title and notices, waits a second, then spins until a key is pressed (the
// key is consumed; keys pressed before the prompt showed do not count).
void ShowTitleScreen(bool colour, bool sound, std::string_view title_line);

}  // namespace velmoran
