/*
 * Moves a game between its move log and its record. The record takes only the bare moves and, if
 * needed, the start. The way back replays them: board, previous position, side and round advance
 * together, so each move is checked and described in the state its predecessors left.
 */
#include "rules/recorded_moves.h"

#include "rules/fast_board.h"
#include "rules/position.h"

namespace velmoran {
void PutMoveLogInRecord(const MoveLog& log, int rows, int cols, GameRecord& record) {
  if (log.from_setup) {
    RecordStart setup;
    setup.board = log.start;
    setup.rows = rows;
    setup.cols = cols;
    setup.side = log.start_side;
    setup.round = log.start_round;
    record.SetTag(SETUP_TAG, WriteSetUp(setup));
  }
  record.moves.clear();
  for (const PlayedMove& played : log.moves) record.moves.push_back(played.move);
}

std::optional<ReplayedMoves> MoveLogFromRecord(const GameRecord& record, Side first_side,
                                               const fast_board::Rules& rules) {
  ReplayedMoves replayed;
  MoveLog& log = replayed.log;
  const auto setup = record.SetUp();
  if (setup) {
    if (setup->rows != rules.rows || setup->cols != rules.cols) return std::nullopt;
    StartMoveLog(log, setup->board, setup->side, setup->round, true);
  } else {
    // The initial layout is fixed at 9 x 9, so a record without a set-up fits no other size.
    if (rules.rows != 9 || rules.cols != 9) return std::nullopt;
    StartMoveLog(log, InitialPosition(), Side::WHITE, 1, false);
  }
  Position before = log.start;
  fast_board::Board board = fast_board::FromPosition(before, rules);
  Side side = log.start_side;
  int round = log.start_round;
  for (const MoveRecord& move : record.moves) {
    // The fast board keeps its pieces by the side's number.
    const int mover = SideNumber(side);
    // Legality is tested before the move is made, since MakeMove expects a legal one; a single
    // illegal move discards the whole replay.
    if (!fast_board::IsLegalMove(board, rules, mover, move.FromRow, move.FromCol, move.ToRow,
                                 move.ToCol))
      return std::nullopt;
    fast_board::Undo undo;
    fast_board::MakeMove(board, rules, mover, move.FromRow, move.FromCol, move.ToRow, move.ToCol,
                         undo);
    const Position after = fast_board::ToPosition(board, before, rules);
    log.moves.push_back(DescribePlayedMove(side, round, move, before, after));
    before = after;
    side = Opponent(side);
    // The side has already changed here, so the round grows as the turn reaches `first_side`. With
    // WHITE first, both moves of round 1 carry 1 and WHITE's next carries 2; with BLACK first and
    // WHITE starting, BLACK's reply already carries 2.
    if (side == first_side) ++round;
  }
  replayed.end = before;
  replayed.side_to_move = side;
  return replayed;
}

}  // namespace velmoran
