#include "tools/engine/move_trail.h"

namespace velmoran {

void MoveTrail::Play(const MoveRecord& move) {
  if (moves_.size() % CHECKPOINT_MOVES == 0) checkpoints_.push_back(TakeSnapshot());
  moves_.push_back(move);
  PlayGameMove(move);
}

bool MoveTrail::TakeBack() {
  if (moves_.empty()) return false;
  moves_.pop_back();
  const size_t checkpoint = moves_.size() / CHECKPOINT_MOVES;
  RestoreSnapshot(checkpoints_[checkpoint]);
  for (size_t i = checkpoint * CHECKPOINT_MOVES; i < moves_.size(); ++i) PlayGameMove(moves_[i]);
  // The game is back at the checkpoint itself: the next move takes it again.
  if (moves_.size() % CHECKPOINT_MOVES == 0) checkpoints_.pop_back();
  return true;
}

void MoveTrail::Clear() {
  moves_.clear();
  checkpoints_.clear();
}

}  // namespace velmoran
