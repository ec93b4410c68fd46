/*
 * Turns game records into text and back. Writing derives the round numbers from the start position
 * and the alternation of sides. Reading goes line by line through one shared loop, which gathers
 * tags and moves into the newest record and checks a game's tags once that game is complete. The
 * single-game reader is the same loop with a second game refused. Moves are parsed as notation
 * only, not tried on a board.
 */
#include "rules/game_record.h"

#include <cctype>
#include <sstream>

#include "rules/algebraic_notation.h"

namespace velmoran {
namespace {

// The result is a view into the caller's text, so it must not outlive it. The casts matter because
// isspace is undefined for negative char values.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// [Name "value"]: a name of letters and digits, a value of printable text without quotes.
bool ParseTag(std::string_view line, std::pair<std::string, std::string>& tag) {
  if (line.size() < 5 || line.front() != '[' || line.back() != ']') return false;
  // Compared as unsigned, so bytes from 128 up, such as UTF-8 letters, pass instead of counting as
  // negative.
  for (char ch : line)
    if (static_cast<unsigned char>(ch) < 32 || ch == 127) return false;
  line = line.substr(1, line.size() - 2);
  const size_t space = line.find(' ');
  if (space == std::string_view::npos || space == 0) return false;
  const std::string_view name = line.substr(0, space);
  for (char ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) return false;
  // Trimming allows several spaces before the opening quote and some before the closing bracket.
  const std::string_view value = Trim(line.substr(space));
  // The length test keeps a lone quote from serving as both the opening and the closing one.
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return false;
  const std::string_view inner = value.substr(1, value.size() - 2);
  if (inner.find('"') != std::string_view::npos) return false;
  tag = {std::string(name), std::string(inner)};
  return true;
}

// "12." or "12..." and nothing else.
bool IsRoundNumber(std::string_view token) {
  // "12..." loses two dots and is then judged as "12."; "12.." keeps both and fails the digit test
  // below.
  if (token.size() >= 4 && token.substr(token.size() - 3) == "...") token.remove_suffix(2);
  if (token.size() < 2 || token.back() != '.') return false;
  for (size_t i = 0; i + 1 < token.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(token[i]))) return false;
  return true;
}

// Tag values stay on their line and keep the brackets intact.
std::string CleanValue(const std::string& value) {
  std::string out;
  for (char ch : value) {
    // ParseTag refuses a quote inside a value, so it becomes an apostrophe: a "b" is written as a
    // 'b'.
    if (ch == '"') ch = '\'';
    if (static_cast<unsigned char>(ch) < 32 || ch == 127) ch = ' ';
    out += ch;
  }
  return out;
}

}  // namespace

// With duplicate names the first one counts, here as in SetTag and SetUp; the reader keeps
// duplicates as they come.
std::string GameRecord::Tag(std::string_view name) const {
  for (const auto& [key, value] : tags)
    if (key == name) return value;
  return "";
}

void GameRecord::SetTag(const std::string& name, const std::string& value) {
  for (auto& [key, old] : tags) {
    if (key == name) {
      old = value;
      return;
    }
  }
  tags.emplace_back(name, value);
}

// Empty both without the tag and when ReadSetUp refuses its value; WriteGameRecord then numbers
// from round 1 with WHITE to move.
std::optional<RecordStart> GameRecord::SetUp() const {
  for (const auto& [key, value] : tags)
    if (key == SETUP_TAG) return ReadSetUp(value);
  return std::nullopt;
}

std::string WriteGameRecord(const GameRecord& record) {
  std::ostringstream out;
  for (const auto& [name, value] : record.tags)
    out << '[' << name << " \"" << CleanValue(value) << "\"]\n";
  out << '\n';
  const auto setup = record.SetUp();
  Side side = setup ? setup->side : Side::WHITE;
  int round = setup ? setup->round : 1;
  for (size_t i = 0; i < record.moves.size(); ++i) {
    // A line a round: WHITE's move, then BLACK's.
    if (i == 0 || side == Side::WHITE) {
      // Three moves from a start with BLACK to move in round 12 give "12... a", then "13. b c" on
      // the next line.
      if (i > 0) out << '\n';
      out << round << (side == Side::WHITE ? ". " : "... ");
    } else {
      out << ' ';
    }
    out << MoveNotation(record.moves[i], Coords::Algebraic);
    // A round ends with BLACK's move, so the number rises here even when BLACK made the first
    // move.
    if (side == Side::BLACK) ++round;
    side = Opponent(side);
  }
  if (!record.moves.empty()) out << '\n';
  return out.str();
}

bool LooksLikeGameRecord(std::string_view text) {
  text = Trim(text);
  return !text.empty() && text.front() == '[';
}

namespace {

// The tags whose values the game and the tool rely on.
std::string CheckTags(const GameRecord& record) {
  // A missing tag passes and counts as off. Other spellings such as "On" are refused, since
  // KingAssists() would silently take them for off.
  const std::string assists = record.Tag("KingAssists");
  if (assists != "" && assists != "on" && assists != "off")
    return "KingAssists must be \"on\" or \"off\", not \"" + assists + "\"";
  for (const auto& [key, value] : record.tags) {
    if (key == SETUP_TAG && !ReadSetUp(value))
      return "SetUp must be a position such as \"" +
             std::string("3BBB3/4B4/4W4/B3W3B/BBWWKWWBB/B3W3B/4W4/4B4/3BBB3 w 1") + "\", not \"" +
             value + "\"";
  }
  return "";
}

// The games of a text: a tag line after a game's moves (or after the blank line that
// ends its header) begins the next one.
GameRecordsRead ReadRecords(std::string_view text, bool only_one) {
  GameRecordsRead read;
  std::istringstream in{std::string(text)};
  int number = 0;
  bool in_header = false;
  int first_line = 0;  // of the game being read
  // Checks the newest record, so it has to run before the next one is added and before first_line
  // moves on to it.
  const auto finish = [&]() -> bool {
    if (read.records.empty()) return true;
    const std::string problem = CheckTags(read.records.back());
    if (problem.empty()) return true;
    read.error = read.records.size() == 1 && only_one
                     ? problem
                     : "the game from line " + std::to_string(first_line) + ": " + problem;
    return false;
  };
  for (std::string raw; std::getline(in, raw);) {
    ++number;
    const std::string_view line = Trim(raw);
    const std::string where = "line " + std::to_string(number) + ": ";
    if (line.empty()) {
      in_header = false;
      continue;
    }
    if (line.front() == '[') {
      if (!in_header) {
        // The finished game is checked before a second one is refused, so a bad tag in the first
        // is the error reported.
        if (!finish()) return read;
        if (only_one && !read.records.empty()) {
          read.error = where + "a second game begins here";
          return read;
        }
        read.records.emplace_back();
        first_line = number;
        in_header = true;
      }
      std::pair<std::string, std::string> tag;
      if (!ParseTag(line, tag)) {
        read.error = where + "not a tag of the form [Name \"value\"]";
        return read;
      }
      read.records.back().tags.push_back(tag);
      continue;
    }
    // A line of moves closes the header even without a blank line, so the next tag line starts a
    // new game.
    in_header = false;
    if (read.records.empty()) {
      read.error = "no header: a game record starts with tags such as [KingAssists \"off\"]";
      return read;
    }
    std::istringstream tokens{std::string(line)};
    for (std::string token; tokens >> token;) {
      // Round numbers are skipped without being compared with the moves counted so far.
      if (IsRoundNumber(token)) continue;
      const auto move = ParseMoveNotation(token, Coords::Algebraic);
      if (!move) {
        read.error = where + "\"" + token + "\" is not a move";
        return read;
      }
      read.records.back().moves.push_back(*move);
    }
  }
  if (!finish()) return read;
  // Set only once the whole text has passed. After an error the records read so far stay in the
  // result, so callers must look at ok first.
  read.ok = true;
  return read;
}

}  // namespace

GameRecordRead ReadGameRecord(std::string_view text) {
  GameRecordsRead all = ReadRecords(text, true);
  GameRecordRead read;
  read.error = all.error;
  // Blank text is a valid collection of no games but not a valid single game; this test also
  // guards the front() below.
  if (all.ok && all.records.empty()) {
    read.error = "no header: a game record starts with tags such as [KingAssists \"off\"]";
    return read;
  }
  read.ok = all.ok;
  if (all.ok) read.record = std::move(all.records.front());
  return read;
}

GameRecordsRead ReadGameRecords(std::string_view text) {
  return ReadRecords(text, false);
}

}  // namespace velmoran
