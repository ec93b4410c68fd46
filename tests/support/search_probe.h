#pragma once
// What a running search has handed its monitor so far, for a test's conditions and checks
// (the game keeps none of it): hand the probe to the monitor as its listener.
#include <array>

#include "search/search_observer.h"

namespace velmoran::testing {

class SearchProbe final : public SearchObserver {
 public:
  SearchProgress progress;
  // The board of each ply as last drawn.
  std::array<Position, PLIES> boards{};

  void SearchFinished(const SearchProgress& pr) override { progress = pr; }
  bool PollKeys(const SearchProgress& pr) override {
    progress = pr;
    return false;
  }
  void BestMoveChanged(const SearchProgress& pr, int, int) override { progress = pr; }
  void PlyChanged(const SearchProgress& pr, int ply, const Position& board) override {
    progress = pr;
    if (ply >= 0 && ply < PLIES) boards[ply] = board;
  }
  void MoveTried(const SearchProgress& pr, int, int, bool) override { progress = pr; }
  void WindowSet(const SearchProgress& pr, int) override { progress = pr; }
  void MoveTakenBack(const SearchProgress& pr, int) override { progress = pr; }
  void MoveSearched(const SearchProgress& pr, int) override { progress = pr; }
  void LeafEvaluated(const SearchProgress& pr) override { progress = pr; }
};

}  // namespace velmoran::testing
