#pragma once
// "VELMORAN.MOV": the moves of a game that was quit, written beside the saved game as a
// game record without a result (an addition; the saved game's own layout stays as it
// is), so that the record of the resumed game is whole.
#include <optional>
#include <string_view>

#include "rules/game_record.h"

namespace velmoran {

inline constexpr const char* SAVED_MOVES_FILE = "VELMORAN.MOV";

// The game in progress, its moves and who played.
void SaveGameMoves();
// After a saved game was read: the move log from the moves saved with it when they lead
// to its position, with its side to move and rule option; otherwise a log that starts at
// the saved position (a set-up).
void LoadGameMoves();
void DeleteGameMoves();

// The saved moves in `text` when they lead to the saved game just read into the
// game-state record: its move log is then theirs. Nothing otherwise, the log untouched.
std::optional<GameRecord> UseSavedMoves(std::string_view text);

}  // namespace velmoran
