#include "shell/record_file.h"

#include "core/game_state.h"
#include "platform/files.h"
#include "shell/game_record_tags.h"

namespace velmoran {
namespace {

// Why the file cannot take one more record, or "" when `old` holds records (or nothing).
std::string Problem(const std::optional<std::string>& old) {
  const std::string name = RECORD_FILE;
  if (!old) return sys::FileExists(name) ? name + " cannot be read" : "";
  if (old->size() > sys::MAX_DATA_FILE_BYTES) return name + " is full (it holds 1 MiB at most)";
  const GameRecordsRead read = ReadGameRecords(*old);
  if (!read.ok) return name + " is not a file of game records (" + read.error + ")";
  return "";
}

void NoteLost(const std::string& problem) {
  GameState& g = Game;
  if (g.RecordsProblem.empty()) g.RecordsProblem = problem;
  if (g.RecordsLost < INT16_MAX) ++g.RecordsLost;
}

}  // namespace

bool AppendGameRecord() {
  // One byte past the limit tells a full file from one that just fits.
  const auto old = sys::ReadFile(RECORD_FILE, sys::MAX_DATA_FILE_BYTES + 1);
  if (const std::string problem = Problem(old); !problem.empty()) {
    NoteLost(problem);
    return false;
  }
  std::string text = old ? *old : "";
  // A blank line between two games.
  if (!text.empty() && text.back() != '\n') text += '\n';
  if (!text.empty()) text += '\n';
  text += WriteGameRecord(CurrentGameRecord(true));
  if (text.size() > sys::MAX_DATA_FILE_BYTES) {
    NoteLost(std::string(RECORD_FILE) + " is full (it holds 1 MiB at most)");
    return false;
  }
  // A write the file store could not make (a full disk, a protected directory) it names
  // itself, with the reason, when the program ends; said here too it would be said twice.
  return sys::WriteFile(RECORD_FILE, text);
}

std::string RecordsNotice() {
  const GameState& g = Game;
  if (g.RecordsLost == 0) return "";
  const std::string games =
      g.RecordsLost == 1 ? "1 game" : std::to_string(g.RecordsLost) + " games";
  return "the records of " + games + " of this run could not be written: " + g.RecordsProblem +
         "; the file was left as it was.";
}

}  // namespace velmoran
