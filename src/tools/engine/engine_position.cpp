// Reading a position file for velmoran-engine: the saved-game layout, or a game record
// played to its end, read in full with a cap on its size, into the game-state record.
#include <optional>
#include <string>

#include "core/game_state.h"
#include "rules/position.h"
#include "shell/saved_game.h"
#include "tools/engine/engine_commands.h"
#include "tools/engine/game_record.h"
#include "tools/engine/tool_files.h"

namespace velmoran {

bool LoadPositionFile(const std::string& path, std::string& error) {
  const std::optional<std::string> text = ReadToolFile(path, error);
  return text && LoadPositionText(*text, error);
}

bool LoadPositionText(const std::string& text, std::string& error) {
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
