#pragma once
// A hint (H at "YOUR MOVE? "): the move the computer would play for the person to move at
// the current level, searched on a copy of the game's setup, so that the game's random
// source and every value the game reads stay as they were. Esc stops a long search, which
// then gives the best move found so far.
#include <optional>
#include <string>

#include "core/board.h"

namespace velmoran {

// The move for SideToMove with plies 0 and 1 loaded (as the move entry has them); nothing
// when the side has no move or the search was stopped by a quit or a switch to the
// computer before it found one.
std::optional<MoveRecord> SearchHint();
// "HINT: 5,3-5,1 (TYPE 5351)": the move as the player types it.
std::string HintText(const MoveRecord& move);

}  // namespace velmoran
