#pragma once
// A game written down: a header of tags, one a line ([Name "value"]), then the moves in
// algebraic notation, numbered by round ("1. e3-h3 d9-d8"). A game starts from the
// initial position with WHITE to move, unless its SetUp tag gives the position it
// started from (a game resumed without its earlier moves), then the numbering starts at
// that round, with "12..." before a first move of BLACK. The tag KingAssists ("on" or
// "off") gives the rule option. Other programs and people can read it, the game appends
// every finished game to a file of them, and the tool steps through it or continues the
// game from any of its moves.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/board.h"
#include "rules/position_notation.h"

namespace velmoran {

inline constexpr const char* SETUP_TAG = "SetUp";

struct GameRecord {
  std::vector<std::pair<std::string, std::string>> tags;  // in the order written
  std::vector<MoveRecord> moves;

  // The value of a tag, or "" when there is none.
  std::string Tag(std::string_view name) const;
  void SetTag(const std::string& name, const std::string& value);
  bool KingAssists() const { return Tag("KingAssists") == "on"; }
  // The position the game started from, when its SetUp tag gives one.
  std::optional<RecordStart> SetUp() const;
};

// Lines end with "\n"; a blank line between the header and the moves and after them.
std::string WriteGameRecord(const GameRecord& record);

struct GameRecordRead {
  bool ok = false;
  std::string error;  // "line 9: \"e3-e\" is not a move"
  GameRecord record;
};
// Exactly one game.
GameRecordRead ReadGameRecord(std::string_view text);

struct GameRecordsRead {
  bool ok = false;
  std::string error;  // as ReadGameRecord's, the line counted from the start of the text
  std::vector<GameRecord> records;
};
// Any number of games one after another, each starting with its tags; a text of blank
// lines only holds none.
GameRecordsRead ReadGameRecords(std::string_view text);

// A record starts with a tag line; a saved game starts with a number.
bool LooksLikeGameRecord(std::string_view text);

}  // namespace velmoran
