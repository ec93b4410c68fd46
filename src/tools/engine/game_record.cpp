#include "tools/engine/game_record.h"

#include <cctype>
#include <sstream>

#include "rules/algebraic_notation.h"
#include "tools/engine/game_session.h"

namespace velmoran {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// [Name "value"]: a name of letters and digits, a value of printable text without quotes.
bool ParseTag(std::string_view line, std::pair<std::string, std::string>& tag) {
  if (line.size() < 5 || line.front() != '[' || line.back() != ']') return false;
  for (char ch : line)
    if (static_cast<unsigned char>(ch) < 32 || ch == 127) return false;
  line = line.substr(1, line.size() - 2);
  const size_t space = line.find(' ');
  if (space == std::string_view::npos || space == 0) return false;
  const std::string_view name = line.substr(0, space);
  for (char ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) return false;
  const std::string_view value = Trim(line.substr(space));
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return false;
  const std::string_view inner = value.substr(1, value.size() - 2);
  if (inner.find('"') != std::string_view::npos) return false;
  tag = {std::string(name), std::string(inner)};
  return true;
}

// "12." and nothing else.
bool IsRoundNumber(std::string_view token) {
  if (token.size() < 2 || token.back() != '.') return false;
  for (size_t i = 0; i + 1 < token.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(token[i]))) return false;
  return true;
}

// Tag values stay on their line and keep the brackets intact.
std::string CleanValue(const std::string& value) {
  std::string out;
  for (char ch : value) {
    if (ch == '"') ch = '\'';
    if (static_cast<unsigned char>(ch) < 32 || ch == 127) ch = ' ';
    out += ch;
  }
  return out;
}

}  // namespace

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

std::string WriteGameRecord(const GameRecord& record) {
  std::ostringstream out;
  for (const auto& [name, value] : record.tags)
    out << '[' << name << " \"" << CleanValue(value) << "\"]\n";
  out << '\n';
  for (size_t i = 0; i < record.moves.size(); i += 2) {
    out << (i / 2 + 1) << ". " << MoveNotation(record.moves[i], Coords::Algebraic);
    if (i + 1 < record.moves.size())
      out << ' ' << MoveNotation(record.moves[i + 1], Coords::Algebraic);
    out << '\n';
  }
  return out.str();
}

bool LooksLikeGameRecord(std::string_view text) {
  text = Trim(text);
  return !text.empty() && text.front() == '[';
}

GameRecordRead ReadGameRecord(std::string_view text) {
  GameRecordRead read;
  std::istringstream in{std::string(text)};
  int number = 0;
  bool in_header = true;
  for (std::string raw; std::getline(in, raw);) {
    ++number;
    const std::string_view line = Trim(raw);
    const std::string where = "line " + std::to_string(number) + ": ";
    if (line.empty()) {
      in_header = false;
      continue;
    }
    if (in_header && line.front() == '[') {
      std::pair<std::string, std::string> tag;
      if (!ParseTag(line, tag)) {
        read.error = where + "not a tag of the form [Name \"value\"]";
        return read;
      }
      read.record.tags.push_back(tag);
      continue;
    }
    in_header = false;
    std::istringstream tokens{std::string(line)};
    for (std::string token; tokens >> token;) {
      if (IsRoundNumber(token)) continue;
      const auto move = ParseMoveNotation(token, Coords::Algebraic);
      if (!move) {
        read.error = where + "\"" + token + "\" is not a move";
        return read;
      }
      read.record.moves.push_back(*move);
    }
  }
  if (read.record.tags.empty()) {
    read.error = "no header: a game record starts with tags such as [KingAssists \"off\"]";
    return read;
  }
  const std::string assists = read.record.Tag("KingAssists");
  if (assists != "" && assists != "on" && assists != "off") {
    read.error = "KingAssists must be \"on\" or \"off\", not \"" + assists + "\"";
    return read;
  }
  read.ok = true;
  return read;
}

bool PlayRecordedGame(const GameRecord& record, int& played, std::string& error) {
  StartNewGame(record.KingAssists());
  played = 0;
  for (const MoveRecord& move : record.moves) {
    const std::string name = std::to_string(played / 2 + 1) + (played % 2 ? "... " : ". ") +
                             MoveNotation(move, Coords::Algebraic);
    if (CurrentOutcome().Over()) {
      error = "move " + name + " comes after the end of the game";
      return false;
    }
    if (!IsLegalGameMove(move)) {
      error = "move " + name + " is not legal";
      return false;
    }
    PlayGameMove(move);
    ++played;
  }
  return true;
}

}  // namespace velmoran
