#pragma once
// The game in progress as a game record: when it began, who played each side, the rule
// option, the home row, its moves and, once it has ended, how.
#include "core/game_ending.h"
#include "rules/game_record.h"

namespace velmoran {

// The date and time from the clock, as the start of the game's record.
void NoteGameStarted();
// The start kept in a record read back (the moves saved beside a saved game); the
// clock's when it has none.
void KeepGameStart(const GameRecord& record);

// The record of the game in the game-state record; with `finished` its result, how it
// ended, its rounds and its time as well.
GameRecord CurrentGameRecord(bool finished);

// "king escaped", "resigned", "aborted", ...
const char* EndingName(GameEnding ending);

}  // namespace velmoran
