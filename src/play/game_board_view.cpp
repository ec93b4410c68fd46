/*
 * Copies the board's size and orientation out of Game at each call.
 */
#include "play/game_board_view.h"

#include "core/game_state.h"

namespace velmoran {

BoardView GameBoardView() {
  const GameState& g = Game;
  return BoardView{.rows = g.Rows, .cols = g.Cols, .white_home_at_bottom = g.WhiteHomeAtBottom};
}

}  // namespace velmoran
