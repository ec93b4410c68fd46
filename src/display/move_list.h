#pragma once
// The moves of the game so far, beside the screen where the terminal has room: one line a
// move in algebraic notation, numbered by round ("  3. e3-h3", "  3... d9-d6 xd5" for a
// BLACK move that took the man on d5), the move shown last highlighted.
#include <cstddef>
#include <string>

#include "core/move_log.h"
#include "display/palette.h"
#include "platform/side_panel.h"

namespace velmoran {

// The most moves a list holds: no terminal shows more lines beside its screen.
inline constexpr size_t MAX_LISTED_MOVES = 200;

// The list of `log` (its last MAX_LISTED_MOVES moves) with move number `shown` (from 1; 0
// for none) highlighted.
SidePanel MoveListPanel(const Palette& palette, const MoveLog& log, size_t shown);
// The text of one move's line.
std::string MoveListLine(const PlayedMove& played);
// Hands the list of `log`, `shown` highlighted, to the terminal.
void ShowMoveList(const Palette& palette, const MoveLog& log, size_t shown);
// The list of `log` again, with the move highlighted last time, in the palette's colours
// (the sides' and the border's).
void RecolourMoveList(const Palette& palette, const MoveLog& log);

}  // namespace velmoran
