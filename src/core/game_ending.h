#pragma once
// How a game ended, for its record: set wherever the game is decided.
#include <cstdint>

namespace velmoran {

enum class GameEnding : int16_t {
  None,            // still going
  KingEscaped,     // WHITE wins
  KingCaptured,    // BLACK wins
  NoMove,          // the side to move had no legal move and lost
  NeitherCanMove,  // a draw
  Resigned,        // the side to move gave up
  DrawAgreed,      // an offer accepted
  DrawCountdown,   // the declining side's turn at the deadline of a declined offer
  Repetition,      // a repeated position, during a countdown or between two computers
  Aborted,         // "!" or the abort question answered Y; counted as a draw
};

}  // namespace velmoran
