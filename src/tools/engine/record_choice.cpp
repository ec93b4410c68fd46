/*
 * Picks one game out of a text of game records and plays it into the current game state up to a
 * chosen move. ChooseRecordedGame hands over the record that PlayRecordTo then plays. Both return
 * false with the reason in error.
 */
#include "tools/engine/record_choice.h"

#include "core/game_state.h"
#include "rules/algebraic_notation.h"

namespace velmoran {

bool ChooseRecordedGame(std::string_view text, const RecordChoice& choice, GameRecord& record,
                        std::string& error) {
  GameRecordsRead read = ReadGameRecords(text);
  if (!read.ok) {
    error = read.error;
    return false;
  }
  const int count = static_cast<int>(read.records.size());
  if (count == 0) {
    error = "holds no game";
    return false;
  }
  // Game 0 means none was chosen, which is accepted only when there is a single game. Numbers
  // count from 1, so game 2 is records[1].
  if (choice.game == 0 && count > 1) {
    error = "holds " + std::to_string(count) + " games: choose one with --game 1 to " +
            std::to_string(count);
    return false;
  }
  if (choice.game > count) {
    error = "has no game " + std::to_string(choice.game) + ": it holds " +
            (count == 1 ? std::string("1 game") : std::to_string(count) + " games");
    return false;
  }
  record = std::move(read.records[choice.game == 0 ? 0 : choice.game - 1]);
  return true;
}

bool PlayRecordTo(const GameRecord& record, const RecordChoice& choice,
                  std::vector<GameSnapshot>* steps, std::string& error) {
  const int count = static_cast<int>(record.moves.size());
  if (choice.move > count) {
    error = "the game has " + std::to_string(count) + " moves, not " + std::to_string(choice.move);
    return false;
  }
  // A copy is cut short, so the caller's record keeps all its moves.
  GameRecord part = record;
  if (choice.move >= 0) part.moves.resize(static_cast<size_t>(choice.move));
  if (steps == nullptr) {
    int played = 0;
    return PlayRecordedGame(part, played, error);
  }
  // The start alone, then one move at a time, each position before a move kept.
  GameRecord start = part;
  start.moves.clear();
  int played = 0;
  if (!PlayRecordedGame(start, played, error)) return false;
  for (const MoveRecord& move : part.moves) {
    if (CurrentOutcome().Over() || !IsLegalGameMove(move)) {
      // The number comes from the snapshots kept, so steps must arrive empty: with two kept, the
      // failing move is move 3.
      error = "move " + std::to_string(steps->size() + 1) + " (" +
              MoveNotation(move, Coords::Algebraic) + ") is not legal there";
      return false;
    }
    // Taken before the move, so the final position is in the game state but not in steps.
    steps->push_back(TakeSnapshot());
    PlayGameMove(move);
  }
  return true;
}

}  // namespace velmoran
