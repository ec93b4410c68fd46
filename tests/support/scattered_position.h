#pragma once
// Positions of men of both sides, BLOCKED squares and the king scattered at random, for
// the tests that check the search's parts against the board square by square.
#include <cstdint>
#include <random>

#include "core/board.h"

namespace velmoran::testing {

struct Scatter {
  int size = 9;               // the board's rows and columns
  bool king_inside = true;    // the king off the edges
  int tries = 30;             // squares tried for a piece (a taken one is passed over)
  int more_tries = 0;         // and up to this many more, drawn for each position
  bool throne_lines = false;  // half the positions crowd the middle row and column
};

inline Position ScatteredPosition(std::mt19937& random, const Scatter& how) {
  Position position{};
  std::uniform_int_distribution<int> square(1, how.size), inner(2, how.size - 1), kind(0, 9),
      coin(0, 1);
  const int kr = how.king_inside ? inner(random) : square(random);
  const int kc = how.king_inside ? inner(random) : square(random);
  position[kr][kc] = WHITE_KING;
  position[0][KING_ROW] = static_cast<int16_t>(kr);
  position[0][KING_COL] = static_cast<int16_t>(kc);
  const int tries =
      how.tries + (how.more_tries > 0 ? static_cast<int>(random() % how.more_tries) : 0);
  const bool crowded = how.throne_lines && coin(random) == 1;
  for (int n = 0; n < tries; ++n) {
    int r = square(random), c = square(random);
    if (crowded) (coin(random) == 1 ? r : c) = (how.size + 1) / 2;
    if (position[r][c] != EMPTY) continue;
    const int k = kind(random);
    position[r][c] = k < 4 ? WHITE_MAN : k < 9 ? BLACK_MAN : BLOCKED;
  }
  return position;
}

}  // namespace velmoran::testing
