#pragma once
// The game position as text: one line a row with the coordinates around it, and the
// side to move below. In algebraic coordinates WHITE's home edge (row 1) is at the
// bottom, as chess diagrams are drawn; in board coordinates board row 1 is at the top.
#include <string>

#include "rules/algebraic_notation.h"

namespace velmoran {

// W a WHITE man, K the king, B a BLACK man, k a king of BLACK (only a hand-made saved
// game has one), X a blocked square, + the empty throne, . an empty square. Lines end
// with "\n".
std::string BoardDiagram(Coords coords);

}  // namespace velmoran
