#pragma once
// Whether the game position has ended the game, and how: read from the side scores and
// move counts just computed for it (ComputeSideFigures).
namespace velmoran {

enum class Ending { None, KingEscaped, KingCaptured, NoMove, NeitherCanMove };

struct GameOutcome {
  Ending ending = Ending::None;
  int winner = 0;  // 1 WHITE, 2 BLACK; 0 while the game goes on, or drawn
  bool Over() const { return ending != Ending::None; }
};

// A score of 32767 wins for its side (BLACK when both hold: the king captured); otherwise
// the side to move without a legal move loses, unless neither side can move, a draw.
GameOutcome DecideOutcome();

}  // namespace velmoran
