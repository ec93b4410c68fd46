#pragma once
// A game record (rules/game_record.h) played through the game's rules by the tool.
#include <string>

#include "rules/game_record.h"

namespace velmoran {

// Sets up the record's game and plays its moves through the game's rules (the game
// session). Stops at the first move that is not legal, or that comes after the game has
// ended, naming it in `error`; `played` is how many moves were made.
bool PlayRecordedGame(const GameRecord& record, int& played, std::string& error);

}  // namespace velmoran
