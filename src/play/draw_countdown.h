#pragma once
// The countdown after a declined draw offer: started in the game's record, and shown
// beside the board from it.
#include "core/board.h"
#include "core/side.h"
#include "display/board_display.h"

namespace velmoran {

// The rounds the decliner has left before the game is drawn after all.
inline constexpr int DRAW_COUNTDOWN_ROUNDS = 10;

// Starts the countdown for the side that declined, with the piece counts of `board`, and
// shows it.
void StartDrawCountdown(const Position& board, Side decliner);
// The panel of the game's countdown (not shown when none runs).
CountdownPanel GameCountdownPanel();
// Shows the game's countdown beside the board, or clears its place.
void ShowGameCountdown();

}  // namespace velmoran
