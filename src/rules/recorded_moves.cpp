#include "rules/recorded_moves.h"

#include "core/game_state.h"
#include "rules/working_levels.h"
#include "rules/position.h"

namespace velmoran {
namespace {

// The initial position, drawn without touching GameBoard.
Position InitialPosition() {
  const Position kept = Game.GameBoard;
  const int16_t throne_row = Game.ThroneRow;
  const int16_t throne_col = Game.ThroneCol;
  NewGamePosition();
  const Position initial = Game.GameBoard;
  Game.GameBoard = kept;
  Game.ThroneRow = throne_row;
  Game.ThroneCol = throne_col;
  return initial;
}

}  // namespace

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

std::optional<ReplayedMoves> MoveLogFromRecord(const GameRecord& record, int first_side) {
  ReplayedMoves replayed;
  MoveLog& log = replayed.log;
  const auto setup = record.SetUp();
  if (setup) {
    if (setup->rows != Game.Rows || setup->cols != Game.Cols) return std::nullopt;
    StartMoveLog(log, setup->board, setup->side, setup->round, true);
  } else {
    if (Game.Rows != 9 || Game.Cols != 9) return std::nullopt;
    StartMoveLog(log, InitialPosition(), WHITE, 1, false);
  }
  Position& before = Game.BoardStack[0];
  Position& after = Game.BoardStack[1];
  before = log.start;
  RecountLevel(0);
  int side = log.start_side;
  int round = log.start_round;
  for (const MoveRecord& move : record.moves) {
    CopyLevelDown(1);
    if (!IsLegalMove(1, side, move.FromRow, move.FromCol, move.ToRow, move.ToCol))
      return std::nullopt;
    MakeMove(1, side, move.FromRow, move.FromCol, move.ToRow, move.ToCol);
    log.moves.push_back(DescribePlayedMove(side, round, move, before, after));
    before = after;
    side = Opponent(side);
    if (side == first_side) ++round;
  }
  replayed.end = before;
  replayed.side_to_move = side;
  return replayed;
}

}  // namespace velmoran
