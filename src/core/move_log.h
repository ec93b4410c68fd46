#pragma once
// The moves of the game as they were played, for the game's record, the move list beside
// the screen, the last move's marks and the take-back. It starts at the position the game
// started from: the initial position, or, for a game resumed without its moves, the
// position it was resumed at.
#include <cstdint>
#include <vector>

#include "core/board.h"
#include "core/side.h"

namespace velmoran {

struct PlayedMove {
  Side side = Side::WHITE;
  int16_t round = 0;  // RoundNumber of the turn it was played in
  MoveRecord move{};  // board coordinates
  // The square of the piece it took, row 0 when it took nothing.
  int16_t captured_row = 0;
  int16_t captured_col = 0;
  int16_t captured_code = EMPTY;

  bool Captured() const { return captured_row != 0; }
  friend bool operator==(const PlayedMove&, const PlayedMove&) = default;
};

struct MoveLog {
  Position start{};
  Side start_side = Side::WHITE;  // the side to move at `start`
  int16_t start_round = 1;        // the round the first move belongs to
  // The game did not start at `start`: it was resumed there without its earlier moves.
  bool from_setup = false;
  std::vector<PlayedMove> moves;

  friend bool operator==(const MoveLog&, const MoveLog&) = default;
};

// Begins the log of a game at `board` with `side` to move in round `round`.
void StartMoveLog(MoveLog& log, const Position& board, Side side, int round, bool from_setup);
// The move `move` of `side` in round `round`, which turned `before` into `after`; the piece
// it took is the one square other than the move's own that lost its piece.
PlayedMove DescribePlayedMove(Side side, int round, const MoveRecord& move, const Position& before,
                              const Position& after);

}  // namespace velmoran
