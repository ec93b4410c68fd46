#pragma once
// A review of the game so far (V at "YOUR MOVE? "): its positions on the board, stepped
// back and forward with keys, the move that led to each on the person's message line and
// highlighted in the move list. Esc (or Enter) returns with the board as it was; nothing of
// the game changes.
#include <cstddef>

#include "core/board.h"
#include "core/move_log.h"

namespace velmoran {

// The position after the first `count` moves of the log.
Position PositionAfter(const MoveLog& log, size_t count);
// The review for `side`'s prompt; returns when the player leaves it, a quit is asked for,
// or the side is handed to the computer.
void ReviewGame(Side side);

}  // namespace velmoran
