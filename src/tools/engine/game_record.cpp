/*
 * Replays a record from its starting position through the shared Game state, testing each move
 * against the rules before playing it. After a failure, Game holds the position before the refused
 * move.
 */
#include "tools/engine/game_record.h"

#include "core/game_state.h"
#include "rules/algebraic_notation.h"
#include "tools/engine/game_session.h"

namespace velmoran {
namespace {

// The position a record's SetUp tag gives, as the start of the game session: the side to
// move and the counters of its turn.
void StartFromSetUp(const RecordStart& setup) {
  GameState& g = Game;
  g.Rows = static_cast<int16_t>(setup.rows);
  g.Cols = static_cast<int16_t>(setup.cols);
  // The middle square, counting from 1: 9 / 2 + 1 = 5.
  g.ThroneRow = static_cast<int16_t>(setup.rows / 2 + 1);
  g.ThroneCol = static_cast<int16_t>(setup.cols / 2 + 1);
  g.GameBoard = setup.board;
  g.SideToMove = static_cast<int16_t>(SideNumber(setup.side));
  g.RoundNumber = static_cast<int16_t>(setup.round);
  // Counts turns from 1, two to a round: round 5 gives 9 for WHITE and 10 for BLACK.
  g.MoveNumber = static_cast<int16_t>(2 * (setup.round - 1) + (setup.side == Side::BLACK ? 2 : 1));
  StartMoveLog(g.Moves, g.GameBoard, setup.side, g.RoundNumber, true);
}

}  // namespace

bool PlayRecordedGame(const GameRecord& record, int& played, std::string& error) {
  StartNewGame(record.KingAssists());
  if (const auto setup = record.SetUp()) StartFromSetUp(*setup);
  played = 0;
  int round = Game.RoundNumber;
  for (const MoveRecord& move : record.moves) {
    // Built before the move is played, because playing it changes the side to move and perhaps the
    // round.
    const std::string name = std::to_string(round) + (Game.SideToMove == BLACK ? "... " : ". ") +
                             MoveNotation(move, Coords::Algebraic);
    // Tested before legality, so a move after the end gets the more exact message.
    if (CurrentOutcome().Over()) {
      error = "move " + name + " comes after the end of the game";
      return false;
    }
    if (!IsLegalGameMove(move)) {
      error = "move " + name + " is not legal";
      return false;
    }
    PlayGameMove(move);
    round = Game.RoundNumber;
    ++played;
  }
  return true;
}

}  // namespace velmoran
