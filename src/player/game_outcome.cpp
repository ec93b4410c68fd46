/*
 * Reads the game's ending from the stored scores and move counts, testing the king's fate before
 * the lack of moves; both must already be computed for the present position.
 */
#include "player/game_outcome.h"

#include "core/game_state.h"
#include "player/search_machine.h"

namespace velmoran {

GameOutcome DecideOutcome() {
  const GameState& g = Game;
  if (g.SideScore[Side::BLACK] == WIN_SCORE) return {Ending::KingCaptured, BLACK};
  if (g.SideScore[Side::WHITE] == WIN_SCORE) return {Ending::KingEscaped, WHITE};
  const int side = g.SideToMove == BLACK ? BLACK : WHITE;
  if (g.Mobility[SideOfNumber(side)] > 0) return {};
  if (g.Mobility[SideOfNumber(Opponent(side))] <= 0) return {Ending::NeitherCanMove, 0};
  return {Ending::NoMove, Opponent(side)};
}

}  // namespace velmoran
