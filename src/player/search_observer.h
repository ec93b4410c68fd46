#pragma once
// What a running search tells the one who started it, and the one question it asks: stop?
// The search calls these from its own thread; an observer that only answers the poll
// (as a search with nothing shown does) needs nothing but Poll.
#include <array>
#include <cstdint>

#include "rules/board.h"

namespace velmoran {

inline constexpr int PLIES = 12;  // plies 0..11

struct LineMove {
  int16_t FromRow = 0;
  int16_t FromCol = 0;
  int16_t ToRow = 0;
  int16_t ToCol = 0;
  friend bool operator==(const LineMove&, const LineMove&) = default;
};

// The search as it stands at a poll or a display hook. Plies 1..ply are live.
struct SearchProgress {
  int ply = 0;          // the node being searched; 0 between iterations
  int depth_limit = 0;  // the iteration: a node below this ply is a leaf
  int last_depth = 0;   // the deepest iteration, search level + 1
  int search_level = 0;
  uint32_t eval_count = 0;
  std::array<int16_t, PLIES> side{};  // side to move at each ply
  std::array<int16_t, PLIES> value{};
  std::array<int16_t, PLIES> best{};
  std::array<int16_t, PLIES> lo{};
  std::array<int16_t, PLIES> hi{};
  std::array<int16_t, PLIES> move_index{};
  std::array<int16_t, PLIES> move_count{};
  std::array<MoveRecord, PLIES> tried{};  // the move being tried at each ply
  std::array<LineMove, PLIES> best_line{};
  // The root move the game would play now, and its value (Valid = 0: none yet).
  MoveRecord chosen{};
  int16_t chosen_score = 0;
};

class SearchObserver {
 public:
  virtual ~SearchObserver() = default;

  // Asked at the first move tried and then at every seventh, counted over the whole
  // search, before the move is made. True stops the search: every node returns at once,
  // taking its move back, and nothing found after that is recorded.
  virtual bool Poll(const SearchProgress& progress) = 0;
  // Asked when the search starts and after every poll: whether the display hooks below
  // are wanted. Without them the search takes its fastest path.
  virtual bool Showing() { return false; }
  // Once, just before the search returns (not after a stop).
  virtual void Finished(const SearchProgress&) {}

  // The display hooks; `board` is the position of the ply the hook names. ShowMadeMove
  // shows the board just after the move of ply p was made (single-step mode waits there).
  virtual void ShowBoard(const SearchProgress&, int /*p*/, const Position& /*board*/) {}
  virtual void ShowMadeMove(const SearchProgress&, int /*p*/, const Position& /*board*/) {}
  virtual void ShowTriedMove(const SearchProgress&, int /*p*/, int /*m*/) {}
  virtual void ShowBounds(const SearchProgress&, int /*p*/) {}
  virtual void DimMonitorLine(const SearchProgress&, int /*p*/) {}
  virtual void ShowNodeStatus(const SearchProgress&, int /*p*/) {}
  virtual void ShowEvalCount(const SearchProgress&) {}
  // A move became the best at ply p (the root's is also the game's move now, unless the
  // first iteration found nothing forced); m = 0 when the search starts.
  virtual void ShowBestLine(const SearchProgress&, int /*p*/, int /*m*/) {}
};

// Answers every poll with "go on" and shows nothing.
class QuietObserver final : public SearchObserver {
 public:
  bool Poll(const SearchProgress&) override { return false; }
};

}  // namespace velmoran
