#pragma once
// What a running search tells the world and asks of it. The search never draws, reads
// keys or plays sounds itself: the front end that watches it does, through these calls.
// Every call does nothing by default, which is a search that nobody watches.

namespace velmoran {

class SearchObserver {
 public:
  virtual ~SearchObserver() = default;

  // The search begins (keys typed before it are dropped) and has ended.
  virtual void SearchStarted() {}
  virtual void SearchFinished() {}
  // A moment to look at the keyboard. May stop the search by setting StopSearch and
  // StopReason in the game-state record.
  virtual void PollKeys() {}
  // Record m of MoveList(p) became the best at ply p (m = 0: the best line is cleared).
  virtual void BestMoveChanged(int /*p*/, int /*m*/) {}

  // Only while the search display is on:
  // BoardStack level `level` changed (a move made or taken back, a node entered or left).
  virtual void LevelChanged(int /*level*/) {}
  // Record m of MoveList(p) is about to be made; `legal` is its legality test.
  virtual void MoveTried(int /*p*/, int /*m*/, bool /*legal*/) {}
  // The window of ply p was set for the move being tried.
  virtual void WindowSet(int /*p*/) {}
  // The move tried at ply p was taken back.
  virtual void MoveTakenBack(int /*p*/) {}
  // A move of ply p has been searched: its value and the node's bounds are known.
  virtual void MoveSearched(int /*p*/) {}
  // A leaf was evaluated.
  virtual void LeafEvaluated() {}
  // The search waits for a key before it goes on (single steps, an illegal move shown).
  virtual void WaitForStep() {}
};

}  // namespace velmoran
