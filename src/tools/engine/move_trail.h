#pragma once
// The moves played in a session, kept so that they can be taken back one at a time.
// A full snapshot of what a move changes is some kilobytes, so one is kept only every
// CHECKPOINT_MOVES moves, with the moves themselves; taking a move back restores the
// checkpoint before it and plays the moves after the checkpoint again. The trail grows
// by a move record a move and a snapshot every CHECKPOINT_MOVES.
#include <cstddef>
#include <vector>

#include "core/board.h"
#include "tools/engine/game_session.h"

namespace velmoran {

class MoveTrail {
 public:
  static constexpr size_t CHECKPOINT_MOVES = 256;

  // Plays a legal move for the side to move (PlayGameMove) and keeps it.
  void Play(const MoveRecord& move);
  // Takes the last move back; false when there is none.
  bool TakeBack();
  void Clear();
  size_t Size() const { return moves_.size(); }
  size_t Checkpoints() const { return checkpoints_.size(); }

 private:
  std::vector<MoveRecord> moves_;
  std::vector<GameSnapshot> checkpoints_;  // [k]: the game before move k * CHECKPOINT_MOVES
};

}  // namespace velmoran
