#pragma once
// The one place where velmoran-engine asks the computer player for a move, so that the
// search behind it can change without the commands noticing.
#include <cstdint>
#include <functional>

#include "core/board.h"
#include "search/search_observer.h"

namespace velmoran {

struct SearchedMove {
  bool has_move = false;  // false only when the side to move has no legal move
  MoveRecord move{};
  int value = 0;  // the root value, from the view of the side to move
  uint64_t evaluations = 0;  // not wrapped at 2^32 as the game's count is
  double seconds = 0;
};

// One search of the game position at `level`, the random source seeded by `seed`, run
// by `search` (the game's SearchBestMove or the literal twin's) under the game's monitor
// on the machine installed now, and timed. When no root move was recorded, has_move is
// false and the value is the last iteration's root value.
SearchedMove TimeSearch(int level, uint64_t seed,
                        const std::function<void(SearchObserver&)>& search);

// The computer's move for the side to move in the game position at `level` (1..9),
// with the random source seeded by `seed`. When every move loses the search records
// none, and the computer plays the first move of a freshly generated list.
SearchedMove SearchGameMove(int level, uint64_t seed);

// A search's seed drawn from a base seed and what tells the searches apart (a game's
// number, a move's number), so that each is fixed however the searches are spread.
uint64_t DerivedSeed(uint64_t base, uint64_t a, uint64_t b = 0);

}  // namespace velmoran
