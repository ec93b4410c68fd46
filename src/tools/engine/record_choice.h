#pragma once
// A game of a file of records (VELMORAN.REC holds every game played in its directory)
// and a point in it: game N, after its first M moves.
#include <string>
#include <string_view>
#include <vector>

#include "tools/engine/game_record.h"
#include "tools/engine/game_session.h"

namespace velmoran {

struct RecordChoice {
  int game = 0;   // 1.. ; 0: the file's only game
  int move = -1;  // how many of its moves to play; -1: all of them
};

// Game `choice.game` of the records in `text`; false with `error` naming what is wrong
// (a file of several games needs a number).
bool ChooseRecordedGame(std::string_view text, const RecordChoice& choice, GameRecord& record,
                        std::string& error);

// Sets up the record's game and plays `choice.move` of its moves (all with -1), keeping
// the position before each one in `steps` when given.
bool PlayRecordTo(const GameRecord& record, const RecordChoice& choice,
                  std::vector<GameSnapshot>* steps, std::string& error);

}  // namespace velmoran
