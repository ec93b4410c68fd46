/*
 * Gathers a dialog's surroundings from Game at the moment of the call, so the mover, sound and
 * palette are those of that moment.
 */
#include "play/game_dialog_scene.h"

#include "core/game_state.h"
#include "play/game_board_view.h"
#include "play/game_palette.h"

namespace velmoran {

DialogScene GameDialogScene() {
  const GameState& g = Game;
  return DialogScene{.view = GameBoardView(),
                     .palette = GamePalette(),
                     .mover = SideOfNumber(g.SideToMove),
                     .sound_on = g.SoundOn,
                     .answer_seconds = g.MinThinkTime};
}

}  // namespace velmoran
