/*
 * Draws from the Game record as it stands, fetching view and palette anew each call, so changed
 * settings show at the next draw.
 */
#include "play/game_board_drawing.h"

#include "core/game_state.h"
#include "display/board_display.h"
#include "display/last_move.h"
#include "play/game_board_view.h"
#include "play/game_palette.h"

namespace velmoran {

void DrawGameBoard() {
  DrawBoard(GameBoardView(), GamePalette(), Game.GameBoard);
}

void ShowGameLastMove() {
  const GameState& g = Game;
  ShowLastMove(GameBoardView(), GamePalette(), g.Moves, g.LastMoveMarks);
}

}  // namespace velmoran
