/*
 * Turns the shared game state into a tagged record. NoteGameStarted or KeepGameStart first stores
 * the start date and time in Game, and CurrentGameRecord copies them later, so the tags give the
 * game's beginning rather than the moment of writing. The small helpers clamp their numbers before
 * formatting them.
 */
#include "shell/game_record_tags.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/game_state.h"
#include "platform/system.h"
#include "rules/recorded_moves.h"

namespace velmoran {
namespace {

std::string TwoDigits(int value) {
  char text[8];
  // The clamp keeps the text at two digits: 7 gives "07", 120 gives "99".
  std::snprintf(text, sizeof text, "%02d", std::clamp(value, 0, 99));
  return text;
}

std::string DateText() {
  const auto today = sys::Today();
  if (!today) return "????.??.??";
  return std::to_string(today->year) + "." + TwoDigits(today->month) + "." + TwoDigits(today->day);
}

std::string TimeText() {
  // The upper bound is 23:59:59, so the hour never reads 24; fractions are dropped, and 3725.9
  // gives "01:02:05".
  const int seconds = static_cast<int>(std::clamp(sys::TimeOfDay(), 0.0, 86399.0));
  return TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" +
         TwoDigits(seconds % 60);
}

std::string PlayerText(Side side) {
  const GameState& g = Game;
  if (g.PlayerType[side] != CMP) return "KBD";
  // Only the text is clamped; Game.Level keeps its value.
  return "CMP level " + std::to_string(std::clamp<int>(g.Level, 1, g.MaxLevel));
}

std::string WholeSeconds(double seconds) {
  // Rounds down, so 59.9 gives "59"; the cap keeps the cast within a 32-bit long.
  return std::to_string(static_cast<long>(std::floor(std::clamp(seconds, 0.0, 1e9))));
}

}  // namespace

void NoteGameStarted() {
  Game.StartDate = DateText();
  Game.StartTime = TimeText();
}

void KeepGameStart(const GameRecord& record) {
  // The clock fills both fields first, then each tag present replaces its own, so a record with
  // only a date keeps the clock's time.
  NoteGameStarted();
  if (!record.Tag("Date").empty()) Game.StartDate = record.Tag("Date");
  if (!record.Tag("Time").empty()) Game.StartTime = record.Tag("Time");
}

const char* EndingName(GameEnding ending) {
  switch (ending) {
    case GameEnding::KingEscaped:
      return "king escaped";
    case GameEnding::KingCaptured:
      return "king captured";
    case GameEnding::NoMove:
      return "no legal move";
    case GameEnding::NeitherCanMove:
      return "neither side can move";
    case GameEnding::Resigned:
      return "resigned";
    case GameEnding::DrawAgreed:
      return "draw agreed";
    case GameEnding::DrawCountdown:
      return "draw countdown";
    case GameEnding::Repetition:
      return "repeated position";
    case GameEnding::Aborted:
      return "aborted";
    case GameEnding::None:
      break;
  }
  return "unfinished";
}

GameRecord CurrentGameRecord(bool finished) {
  const GameState& g = Game;
  GameRecord record;
  record.SetTag("Event", "velmoran");
  // The fallback is not stored in Game.
  record.SetTag("Date", g.StartDate.empty() ? DateText() : g.StartDate);
  record.SetTag("Time", g.StartTime.empty() ? TimeText() : g.StartTime);
  record.SetTag("White", PlayerText(Side::WHITE));
  record.SetTag("Black", PlayerText(Side::BLACK));
  record.SetTag("KingAssists", g.KingAssists ? "on" : "off");
  record.SetTag("WhiteHomeRow", g.WhiteHomeAtBottom ? "bottom" : "top");
  PutMoveLogInRecord(g.Moves, g.Rows, g.Cols, record);
  if (finished) {
    // An aborted game has Winner 0 and reads "DRAW"; Termination tells it from a real draw.
    record.SetTag("Result", g.Winner == WHITE ? "WHITE" : g.Winner == BLACK ? "BLACK" : "DRAW");
    record.SetTag("Termination", EndingName(g.EndedBy));
    record.SetTag("Rounds", std::to_string(g.RoundNumber));
    record.SetTag("GameTime", WholeSeconds(g.GameTime));
  }
  return record;
}

}  // namespace velmoran
