// Reading a position file for velmoran-engine: the saved-game layout, or a game record
// played to its end, read in full with a cap on its size, into the game-state record.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/game_state.h"
#include "rules/position.h"
#include "shell/saved_game.h"
#include "tools/engine/engine_commands.h"
#include "tools/engine/game_record.h"

namespace velmoran {
namespace {

// A saved game is about a kilobyte; anything far larger is not one.
constexpr std::streamsize kMaxFileBytes = 64 * 1024;

}  // namespace

bool LoadPositionFile(const std::string& path, std::string& error) {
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
  std::string text(static_cast<size_t>(kMaxFileBytes) + 1, '\0');
  in.read(text.data(), kMaxFileBytes + 1);
  if (in.bad()) {
    error = "cannot be read";
    return false;
  }
  if (in.gcount() > kMaxFileBytes) {
    error = "larger than 64 KiB, not a saved game";
    return false;
  }
  text.resize(static_cast<size_t>(in.gcount()));
  ResetGameState();
  if (LooksLikeGameRecord(text)) {
    const GameRecordRead record = ReadGameRecord(text);
    int played = 0;
    if (!record.ok) error = record.error;
    if (!record.ok || !PlayRecordedGame(record.record, played, error)) return false;
    LoadGamePosition();
    return true;
  }
  const SavedGameRead read = ReadSavedGameText(text);
  if (!read.ok) {
    error = read.error.empty() ? "not a saved game" : read.error;
    return false;
  }
  LoadGamePosition();
  return true;
}

}  // namespace velmoran
