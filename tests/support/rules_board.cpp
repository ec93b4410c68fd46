/*
 * Turns a short text of pieces into the global game position for the tests of the rules. The board
 * is cleared first, and a bad token throws with the pieces before it already placed.
 */
#include "support/rules_board.h"

#include <sstream>
#include <stdexcept>
#include <string>

#include "core/game_state.h"
#include "play/game_position.h"

namespace velmoran::testing_support {

int16_t CodeOf(char letter) {
  switch (letter) {
    case 'W':
      return WHITE_MAN;
    case 'K':
      return WHITE_KING;
    case 'B':
      return BLACK_MAN;
    case 'k':
      return BLACK_KING;
    case '#':
      return BLOCKED;
    default:
      throw std::invalid_argument(std::string("unknown piece letter ") + letter);
  }
}

void SetUpPieces(std::string_view pieces, int side_to_move) {
  Game.GameBoard = Position{};
  std::istringstream in{std::string(pieces)};
  for (std::string token; in >> token;) {
    if (token.size() != 3) throw std::invalid_argument("bad piece token " + token);
    // "W52" puts a white man on row 5, column 2; a later token for the same square replaces it.
    Game.GameBoard[token[1] - '0'][token[2] - '0'] = CodeOf(token[0]);
  }
  CountPieces();
  Game.SideToMove = static_cast<int16_t>(side_to_move);
  LoadGamePosition();
  CopyLevelDown(1);
}

}  // namespace velmoran::testing_support
