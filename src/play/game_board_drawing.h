#pragma once
// The game's own board on the screen, in the game's settings: its position, and its last
// move at a glance.
namespace velmoran {

// Draws the game's position (recounting its piece counts).
void DrawGameBoard();
// The game's last move: its coordinates lit, its line of the move list highlighted, and
// its squares marked when the player has the marks on.
void ShowGameLastMove();

}  // namespace velmoran
