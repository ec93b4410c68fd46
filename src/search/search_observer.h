#pragma once
// What a running search tells the world and asks of it. The search never draws, reads
// keys or plays sounds itself: the front end that watches it does, through these calls.
// Every call does nothing by default, which is a search that nobody watches; the search
// calls them from its own thread.
#include <array>
#include <cstdint>

#include "core/board.h"

namespace velmoran {

struct LineMove {
  int16_t FromRow = 0;
  int16_t FromCol = 0;
  int16_t ToRow = 0;
  int16_t ToCol = 0;
  friend bool operator==(const LineMove&, const LineMove&) = default;
};

// The search as it stands at a call. Plies 1..ply are live.
struct SearchProgress {
  int ply = 0;          // the node being searched; 0 between iterations
  int depth_limit = 0;  // the iteration: a node below this ply is a leaf
  int last_depth = 0;   // the deepest iteration, search level + 1
  int search_level = 0;
  uint32_t eval_count = 0;            // the game's count, which wraps past 2^32 - 1
  uint64_t evaluations = 0;           // the same count without the wrap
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

  // The search begins (after the best line was cleared) and has ended, stopped or not.
  virtual void SearchStarted() {}
  virtual void SearchFinished(const SearchProgress&) {}
  // A moment to look at the keyboard: at the first move tried and then at every seventh,
  // counted over the whole search, before the move is made; the leaves of a node of the
  // last ply count as one move, looked at before the first. True stops the search: every
  // node returns at once, taking its move back, and nothing found after that is recorded.
  virtual bool PollKeys(const SearchProgress&) { return false; }
  // Asked when the search starts, after every poll and after every display call: 0 shows
  // nothing (the search takes its fastest path), 1 every step, 2 every step with a wait
  // after each move made.
  virtual int DisplayMode() { return 0; }
  // Move m of ply p became the best there (m = 0: the best line is cleared).
  virtual void BestMoveChanged(const SearchProgress&, int /*p*/, int /*m*/) {}

  // Only while the display mode is above 0:
  // The board of a ply changed (a move made or taken back, a node entered or left);
  // `board` is that position.
  virtual void PlyChanged(const SearchProgress&, int /*ply*/, const Position& /*board*/) {}
  // Move m of ply p (progress.tried[p]) is about to be made.
  virtual void MoveTried(const SearchProgress&, int /*p*/, int /*m*/, bool /*legal*/) {}
  // The window of ply p was set for the move being tried.
  virtual void WindowSet(const SearchProgress&, int /*p*/) {}
  // The move tried at ply p is about to be taken back.
  virtual void MoveTakenBack(const SearchProgress&, int /*p*/) {}
  // A move of ply p has been searched: its value and the node's bounds are known.
  virtual void MoveSearched(const SearchProgress&, int /*p*/) {}
  // A leaf was evaluated.
  virtual void LeafEvaluated(const SearchProgress&) {}
  // The search waits for a key before it goes on (single steps).
  virtual void WaitForStep() {}
};

}  // namespace velmoran
