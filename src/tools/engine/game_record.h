#pragma once
// A game written down: a header of tags, one a line ([Name "value"]), then the moves in
// algebraic notation, numbered by round ("1. e3-h3 d9-d8"). Every recorded game starts
// from the initial position with WHITE to move; the tag KingAssists ("on" or "off")
// gives the rule option. Other programs and people can read it, and the tool can step
// through it or continue the game from its end.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/board.h"

namespace velmoran {

struct GameRecord {
  std::vector<std::pair<std::string, std::string>> tags;  // in the order written
  std::vector<MoveRecord> moves;

  // The value of a tag, or "" when there is none.
  std::string Tag(std::string_view name) const;
  void SetTag(const std::string& name, const std::string& value);
  bool KingAssists() const { return Tag("KingAssists") == "on"; }
};

std::string WriteGameRecord(const GameRecord& record);

struct GameRecordRead {
  bool ok = false;
  std::string error;  // "line 9: \"e3-e\" is not a move"
  GameRecord record;
};
GameRecordRead ReadGameRecord(std::string_view text);
// A record starts with a tag line; a saved game starts with a number.
bool LooksLikeGameRecord(std::string_view text);

// Sets up the record's game and plays its moves through the game's rules (the game
// session). Stops at the first move that is not legal, or that comes after the game has
// ended, naming it in `error`; `played` is how many moves were made.
bool PlayRecordedGame(const GameRecord& record, int& played, std::string& error);

}  // namespace velmoran
