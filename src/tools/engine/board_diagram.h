#pragma once
// The game position as text: one line a row with the coordinates around it, the piece
// counts, which way up it is drawn and the side to move below. It is drawn as the game's
// screen shows it for the home row in WhiteHomeAtBottom (view_orientation.h): WHITE's
// home edge (row 1) at the bottom or at the top; the rows are numbered from that edge in
// algebraic coordinates, from the top in screen coordinates, as the game shows them.
#include <string>

#include "rules/algebraic_notation.h"

namespace velmoran {

// W a WHITE man, K the king, B a BLACK man, k a king of BLACK (only a hand-made saved
// game has one), X a blocked square, + the empty throne, . an empty square. Lines end
// with "\n".
std::string BoardDiagram(Coords coords);

}  // namespace velmoran
