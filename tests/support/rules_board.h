#pragma once
// Positions for rules tests written as piece lists: "K55 B46 W35 #57" puts the king at
// row 5, column 5, a BLACK man at (4, 6), a WHITE man at (3, 5) and a BLOCKED square at
// (5, 7). Letters: W WHITE man, K WHITE king, B BLACK man, k BLACK king, # BLOCKED.
#include <string_view>

#include "core/board.h"

namespace velmoran::testing_support {

// GameBoard holds exactly the pieces on an otherwise empty 9 x 9 board (or the current
// Rows x Cols), counted; then levels 0 and 1 are loaded from it.
void SetUpPieces(std::string_view pieces, int side_to_move = 1);

// The code of a letter, and the square "rc" of a token.
int16_t CodeOf(char letter);

}  // namespace velmoran::testing_support
