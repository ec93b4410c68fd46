// Reading a position file for velmoran-engine: the saved-game layout (drawn as the player
// saw it when the moves saved beside it tell the home row), or a game of a file of
// records played to a move, read in full with a cap on its size, into the game-state
// record.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/game_state.h"
#include "rules/position.h"
#include "shell/saved_game.h"
#include "shell/saved_moves.h"
#include "tools/engine/engine_commands.h"
#include "tools/engine/game_record.h"
#include "tools/engine/record_choice.h"
#include "tools/engine/view_orientation.h"

namespace velmoran {
namespace {

// A saved game is about a kilobyte; a file of records is read up to the game's own limit.
constexpr std::streamsize kMaxFileBytes = 1024 * 1024;

}  // namespace

namespace {

// At most kMaxFileBytes of a regular file; an error text when it cannot be had.
bool ReadPositionText(const std::string& path, std::string& text, std::string& error) {
  // A pipe or a device would make the read wait for ever, or never end.
  std::error_code status_error;
  const auto status = std::filesystem::status(path, status_error);
  if (!status_error && !std::filesystem::is_regular_file(status)) {
    error = "is not a regular file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot be opened for reading";
    return false;
  }
  text.assign(static_cast<size_t>(kMaxFileBytes) + 1, '\0');
  in.read(text.data(), kMaxFileBytes + 1);
  if (in.bad()) {
    error = "cannot be read";
    return false;
  }
  if (in.gcount() > kMaxFileBytes) {
    error = "larger than 1 MiB, neither a saved game nor a file of records";
    return false;
  }
  text.resize(static_cast<size_t>(in.gcount()));
  return true;
}

// The moves the game saved beside a saved game tell the home row the player chose.
void OrientAsTheSavedMovesSay(const std::string& path) {
  ResetViewOrientation();
  const std::filesystem::path beside =
      std::filesystem::path(path).parent_path() / SAVED_MOVES_FILE;
  std::string text;
  std::string ignored;
  if (!ReadPositionText(beside.string(), text, ignored)) return;
  const Position board = Game.GameBoard;
  const auto record = UseSavedMoves(text);
  Game.GameBoard = board;
  if (!record) return;
  if (const auto bottom = HomeRowOfRecord(*record))
    SetViewOrientation(*bottom, HomeRowFrom::SavedMoves);
}

}  // namespace

bool LoadPositionFile(const std::string& path, std::string& error, const RecordChoice& choice) {
  std::string text;
  if (!ReadPositionText(path, text, error)) return false;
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
    error = "is a saved game, not a file of game records: --game and --move choose a game "
            "of a record";
    return false;
  }
  const SavedGameRead read = ReadSavedGameText(text);
  if (!read.ok) {
    error = read.error.empty() ? "not a saved game" : read.error;
    return false;
  }
  // The game's moves start here, unless the moves saved beside it lead here.
  StartMoveLog(Game.Moves, Game.GameBoard, Game.SideToMove, Game.RoundNumber, true);
  OrientAsTheSavedMovesSay(path);
  LoadGamePosition();
  return true;
}

}  // namespace velmoran
