#pragma once
// The computer's search on data of its own: a SearchMachine holds one board with an undo
// record, the per-ply state, the evaluation count and its own copy of the random source.
// It reads nothing global while it runs, so searches of different positions may run on
// different threads at once, each with its own machine, and each gives exactly what it
// gives alone.
//
// The game copies what the search needs into a SearchSetup, runs it, and takes the
// outcome back: the chosen move, the best line, the count, the mobility the last scored
// position left, and the random source's new position.
//
//   SearchSetup setup = ...;          // from the game record
//   SearchMachine machine;            // one per thread; it may be used again
//   SearchOutcome out = machine.Run(setup, observer);
//
// The observer is called on the searching thread: at the key polls (true stops the
// search), when the root's best move changes, and with the display mode above 0 at every
// step. A search that nobody watches takes a plain SearchObserver.
#include <array>
#include <cstdint>
#include <memory>

#include "core/board.h"
#include "core/random_source.h"
#include "search/evaluation.h"
#include "search/search_observer.h"

namespace velmoran {

// The deepest iteration leaves its leaf on ply 11.
inline constexpr int MAX_SEARCH_LEVEL = 9;

struct SearchSetup {
  // The root position with its header (piece counts, king square) as LoadGamePosition
  // leaves level 0; cells outside rows x cols are ignored.
  Position board{};
  int side = WHITE;  // side to move at the root
  int level = 1;     // the search goes level + 1 plies deep; above 9 counts as 9
  bool king_assists = false;
  int rows = 9;
  int cols = 9;
  // The square BLACK may not stop on and that hems the king (off the board: none).
  int throne_row = 5;
  int throne_col = 5;
  // Both sides' move counts before the search (a search that scores nothing leaves them).
  std::array<int16_t, 3> mobility{};
  RandomSource random;

  // Equal setups give equal searches, seed for seed.
  friend bool operator==(const SearchSetup&, const SearchSetup&) = default;
};

struct SearchOutcome {
  MoveRecord chosen{};      // Valid = 0 when no root move was recorded
  int16_t score = 0;        // the chosen move's value
  int16_t root_best = 0;    // the root value of the last iteration searched
  int16_t depth_limit = 0;  // the iteration the search ended in (past the last: last + 1)
  int16_t search_level = 0;
  int16_t last_depth = 0;
  uint32_t eval_count = 0;
  uint64_t evaluations = 0;  // eval_count without its 32-bit wrap
  std::array<LineMove, PLIES> best_line{};
  std::array<int16_t, 3> mobility{};  // both sides' move counts as the search left them
  RandomSource random;                // where the source stands after the search
  bool stopped = false;               // a poll stopped the search
};

class SearchMachine {
 public:
  SearchMachine();
  ~SearchMachine();
  SearchMachine(const SearchMachine&) = delete;
  SearchMachine& operator=(const SearchMachine&) = delete;

  // The iterative-deepening search of the setup's position: the same moves in the same
  // order for the same draws, values, counts and best line as the search written step by
  // step over the working levels. Allocates nothing.
  SearchOutcome Run(const SearchSetup& setup, SearchObserver& observer);

  // The board as the search left it: after a complete or a stopped search, the root's.
  Position CurrentBoard() const;
  // The per-ply state as the search left it.
  const SearchProgress& Progress() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace velmoran
