#pragma once
// The board's shape of the game's settings, as the screen's code is handed it.
#include "display/board_view.h"

namespace velmoran {

BoardView GameBoardView();

}  // namespace velmoran
