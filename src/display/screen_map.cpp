/*
 * Mirrors board rows by the global Game: of 8, row 1 becomes 8.
 */
#include "display/screen_map.h"

#include "core/game_state.h"

namespace velmoran {

int DisplayRow(int row) {
  return Game.WhiteHomeAtBottom ? Game.Rows - row + 1 : row;
}

}  // namespace velmoran
