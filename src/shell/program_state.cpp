/*
 * Ends pondering before the resets, so that no background search is still running when the game
 * state and search variables are put back.
 */
#include "shell/program_state.h"

#include "core/game_state.h"
#include "core/random_source.h"
#include "dialogs/mouse.h"
#include "play/ponder.h"
#include "play/take_back.h"
#include "search/search_state.h"

namespace velmoran {

void ResetProgramState() {
  EndPondering();
  ForgetPromptStates();
  ResetPonderingCounts();
  SetPonderWorkers(kFollowCores);
  ResetGameState();
  ResetRandomSource();
  ResetSearchState();
  ResetMouseValues();
}

}  // namespace velmoran
