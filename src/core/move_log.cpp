/*
 * Resets a game's move log to its starting position, and works out what a move captured by
 * comparing the boards before and after it.
 */
#include "core/move_log.h"

namespace velmoran {

void StartMoveLog(MoveLog& log, const Position& board, Side side, int round, bool from_setup) {
  log.start = board;
  log.start_side = side;
  log.start_round = static_cast<int16_t>(round < 1 ? 1 : round);
  log.from_setup = from_setup;
  log.moves.clear();
}

PlayedMove DescribePlayedMove(Side side, int round, const MoveRecord& move, const Position& before,
                              const Position& after) {
  PlayedMove played;
  played.side = side;
  played.round = static_cast<int16_t>(round);
  played.move = move;
  // A capture takes one enemy piece from a square next to where the mover landed.
  constexpr int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& step : steps) {
    const int r = move.ToRow + step[0];
    const int c = move.ToCol + step[1];
    // Only squares 1..9 are looked up, so captured_row 0 stays free to mean no capture.
    if (r < 1 || r > 9 || c < 1 || c > 9) continue;
    // Landing on (5,5) with an enemy on (4,5) before and that square empty after records (4,5).
    if (IsPieceOf(Opponent(side), before[r][c]) && after[r][c] == EMPTY) {
      played.captured_row = static_cast<int16_t>(r);
      played.captured_col = static_cast<int16_t>(c);
      played.captured_code = before[r][c];
      break;
    }
  }
  return played;
}

}  // namespace velmoran
