/*
 * Defines the one shared game record and its reset.
 */
#include "core/game_state.h"

namespace velmoran {

GameState Game;

// Assigned in place, so references to Game stay valid.
void ResetGameState() { Game = GameState{}; }

}  // namespace velmoran
