// Reading a position file for velmoran-engine: the saved-game layout (drawn as the player
// saw it when the moves saved beside it tell the home row), or a game of a file of
// records played to a move, read in full with a cap on its size, into the game-state
// record.
#include <filesystem>
#include <optional>
#include <string>

#include "core/game_state.h"
#include "play/game_position.h"
#include "shell/saved_game.h"
#include "shell/saved_moves.h"
#include "tools/engine/engine_commands.h"
#include "tools/engine/game_record.h"
#include "tools/engine/record_choice.h"
#include "tools/engine/tool_files.h"
#include "tools/engine/view_orientation.h"

namespace velmoran {
namespace {

// The moves the game saved beside a saved game tell the home row the player chose, and
// give the game's moves before the saved position.
void OrientAsTheSavedMovesSay(const std::string& path) {
  const std::filesystem::path beside = std::filesystem::path(path).parent_path() / SAVED_MOVES_FILE;
  std::string ignored;
  const std::optional<std::string> text = ReadToolFile(beside.string(), ignored);
  if (!text) return;
  const Position board = Game.GameBoard;
  const auto record = UseSavedMoves(*text);
  Game.GameBoard = board;
  if (!record) return;
  if (const auto bottom = HomeRowOfRecord(*record))
    SetViewOrientation(*bottom, HomeRowFrom::SavedMoves);
}

}  // namespace

bool LoadPositionFile(const std::string& path, std::string& error, const RecordChoice& choice) {
  const std::optional<std::string> text = ReadToolFile(path, error);
  if (!text || !LoadPositionText(*text, error, choice)) return false;
  if (!LooksLikeGameRecord(*text)) {
    OrientAsTheSavedMovesSay(path);
    LoadGamePosition();
  }
  return true;
}

bool LoadPositionText(const std::string& text, std::string& error, const RecordChoice& choice) {
  ResetGameState();
  if (LooksLikeGameRecord(text)) {
    GameRecord record;
    if (!ChooseRecordedGame(text, choice, record, error)) return false;
    if (!PlayRecordTo(record, choice, nullptr, error)) return false;
    OrientAsRecorded(record);
    LoadGamePosition();
    return true;
  }
  if (choice.game != 0 || choice.move >= 0) {
    error =
        "is a saved game, not a file of game records: --game and --move choose a game "
        "of a record";
    return false;
  }
  const SavedGameRead read = ReadSavedGameText(text);
  if (!read.ok) {
    error = read.error.empty() ? "not a saved game" : read.error;
    return false;
  }
  // The game's moves start here, unless the moves saved beside it lead here.
  StartMoveLog(Game.Moves, Game.GameBoard, SideOfNumber(Game.SideToMove), Game.RoundNumber, true);
  ResetViewOrientation();
  LoadGamePosition();
  return true;
}

}  // namespace velmoran
