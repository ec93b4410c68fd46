#pragma once
// A game's move log as the moves of a record, and a record's moves played through the
// rules back into a move log (with the piece each move took).
#include <optional>

#include "core/move_log.h"
#include "core/side.h"
#include "rules/fast_board.h"
#include "rules/game_record.h"

namespace velmoran {

// The log's moves into the record, and its start position as the SetUp tag when the game
// was resumed without its earlier moves (a board of `rows` x `cols`).
void PutMoveLogInRecord(const MoveLog& log, int rows, int cols, GameRecord& record);

struct ReplayedMoves {
  MoveLog log;
  Position end{};                   // the position after the last move
  Side side_to_move = Side::WHITE;  // there
};

// The record's game played from its start on a fast board of the given size, throne and
// rule option; rounds grow when `first_side` moves. Nothing when its set-up does not fit
// that board or a move is not legal.
std::optional<ReplayedMoves> MoveLogFromRecord(const GameRecord& record, Side first_side,
                                               const fast_board::Rules& rules);

}  // namespace velmoran
