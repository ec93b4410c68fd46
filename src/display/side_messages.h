#pragma once
// Each side's message line and colours.
#include <string_view>

#include "core/side.h"
#include "display/board_view.h"
#include "display/palette.h"

namespace velmoran {

struct ScreenPlace {
  int line = 0;
  int col = 0;
};

// Columns of "EVALS:#########", the count of a search at the start of the thinking side's
// line.
inline constexpr int EVAL_COUNT_WIDTH = 15;

// How a side's text is coloured: its colour, the bright form, the bright form blinking.
enum class MessageStyle { Plain = 0, Bright = 1, BrightBlinking = 2 };

// Sets the side's colours in the given style; a value outside the three leaves them.
void SetSideColour(const Palette& palette, Side side, MessageStyle style);
ScreenPlace SideMessagePosition(const BoardView& view, Side side);
// Writes the text on the side's line, clears the rest of it, cursor after the text.
void ShowSideMessage(const BoardView& view, const Palette& palette, Side side,
                     std::string_view text, MessageStyle style);
void ClearSideMessage(const BoardView& view, const Palette& palette, Side side);
// Blanks the count an earlier search left at the start of the side's line, before a text
// of another kind (a prompt, a question, an answer) stands on that line.
void ClearSearchCount(const BoardView& view, const Palette& palette, Side side);

}  // namespace velmoran
