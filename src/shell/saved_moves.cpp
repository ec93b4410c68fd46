#include "shell/saved_moves.h"

#include <optional>

#include "core/game_state.h"
#include "platform/files.h"
#include "rules/recorded_moves.h"
#include "play/working_levels.h"
#include "shell/game_record_tags.h"

namespace velmoran {
namespace {

bool SameSquares(const Position& a, const Position& b) {
  for (int r = 1; r <= Game.Rows; ++r)
    for (int c = 1; c <= Game.Cols; ++c)
      if (a[r][c] != b[r][c]) return false;
  return true;
}

// The saved moves' log when they belong to the game just read.
std::optional<MoveLog> MatchingLog(const GameRecord& record) {
  const GameState& g = Game;
  if (record.KingAssists() != g.KingAssists) return std::nullopt;
  const auto replayed = MoveLogFromRecord(record, SideOfNumber(g.FirstSide), GameRules());
  if (!replayed || SideNumber(replayed->side_to_move) != g.SideToMove ||
      !SameSquares(replayed->end, g.GameBoard))
    return std::nullopt;
  return replayed->log;
}

}  // namespace

void SaveGameMoves() {
  // Replaced whole or not at all; a stale file is told by its moves not leading to the
  // saved position.
  sys::WriteFile(SAVED_MOVES_FILE, WriteGameRecord(CurrentGameRecord(false)));
}

std::optional<GameRecord> UseSavedMoves(std::string_view text) {
  GameRecordRead read = ReadGameRecord(text);
  if (!read.ok) return std::nullopt;
  auto log = MatchingLog(read.record);
  if (!log) return std::nullopt;
  Game.Moves = std::move(*log);
  return std::move(read.record);
}

void LoadGameMoves() {
  GameState& g = Game;
  if (const auto text = sys::ReadFile(SAVED_MOVES_FILE)) {
    if (const auto record = UseSavedMoves(*text)) {
      KeepGameStart(*record);
      return;
    }
  }
  // The moves before the saved position are not in the saved game itself.
  StartMoveLog(g.Moves, g.GameBoard, SideOfNumber(g.SideToMove), g.RoundNumber, true);
  NoteGameStarted();
}

void DeleteGameMoves() {
  if (sys::FileExists(SAVED_MOVES_FILE)) sys::DeleteFile(SAVED_MOVES_FILE);
}

}  // namespace velmoran
