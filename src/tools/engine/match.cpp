/*
 * Plays one game between two computer levels and returns it with its record, timings and ending.
 * Each turn first asks whether the game is over, then searches at the level of the side to move,
 * plays the move in the shared Game state and logs it. Because that state is global, two games
 * cannot be played at once in one process. The result tags are written last, from the finished
 * totals.
 */
#include "tools/engine/match.h"

#include "core/game_state.h"
#include "rules/game_outcome.h"
#include "tools/engine/game_session.h"
#include "tools/engine/search_adapter.h"

namespace velmoran {
namespace {

// Called only for an outcome that is over, so the default stands for a side without a legal move.
MatchEnding EndingOf(GameEnding ending) {
  switch (ending) {
    case GameEnding::KingEscaped:
      return MatchEnding::KingEscaped;
    case GameEnding::KingCaptured:
      return MatchEnding::KingCaptured;
    case GameEnding::NeitherCanMove:
      return MatchEnding::NeitherCanMove;
    case GameEnding::Repetition:
      return MatchEnding::Repetition;
    default:
      return MatchEnding::NoMove;
  }
}

// Between two computers a repeated position would come round for ever: it draws.
GameOutcome MatchOutcome() {
  const SideFigures figures = CurrentFigures();
  return DecideOutcome({.figures = &figures,
                        .history = &Game.History,
                        .rows = Game.Rows,
                        .cols = Game.Cols,
                        .side_to_move = SideOfNumber(Game.SideToMove)});
}

void WriteResultTags(MatchGame& game) {
  GameRecord& r = game.record;
  r.SetTag("Result", game.winner == WHITE ? "WHITE" : game.winner == BLACK ? "BLACK" : "DRAW");
  r.SetTag("Termination", MatchEndingName(game.ending));
  r.SetTag("Rounds", std::to_string(game.rounds));
}

}  // namespace

const char* MatchEndingName(MatchEnding ending) {
  switch (ending) {
    case MatchEnding::KingEscaped:
      return "king escaped";
    case MatchEnding::KingCaptured:
      return "king captured";
    case MatchEnding::NoMove:
      return "no legal move";
    case MatchEnding::NeitherCanMove:
      return "neither side can move";
    case MatchEnding::Repetition:
      return "repeated position";
    case MatchEnding::RoundLimit:
      return "round limit";
  }
  return "";
}

// The levels swap colours from game to game: index 0 gives level A WHITE, index 1 gives it BLACK.
int WhiteLevel(const MatchSettings& settings, int index) {
  return index % 2 == 0 ? settings.level_a : settings.level_b;
}

int BlackLevel(const MatchSettings& settings, int index) {
  return index % 2 == 0 ? settings.level_b : settings.level_a;
}

MatchGame PlayMatchGame(const MatchSettings& settings, int index) {
  MatchGame game;
  game.index = index;
  // Indexed by side number, 1 or 2, so entry 0 is unused.
  const int levels[3] = {0, WhiteLevel(settings, index), BlackLevel(settings, index)};
  GameRecord& r = game.record;
  r.SetTag("Event", "velmoran-engine match");
  r.SetTag("Game", std::to_string(index + 1));
  r.SetTag("White", "level " + std::to_string(levels[WHITE]));
  r.SetTag("Black", "level " + std::to_string(levels[BLACK]));
  r.SetTag("KingAssists", settings.king_assists ? "on" : "off");
  r.SetTag("Seed", std::to_string(settings.seed));
  r.SetTag("MaxRounds", std::to_string(settings.max_rounds));

  StartNewGame(settings.king_assists);
  int played = 0;
  for (;;) {
    const GameOutcome outcome = MatchOutcome();
    if (outcome.Over()) {
      game.winner = outcome.winner;
      game.ending = EndingOf(outcome.ending);
      break;
    }
    // The limit counts single moves: 200 rounds are 400. It is tested after the outcome, so a game
    // decided by its last allowed move keeps that result. Here winner stays 0, a draw.
    if (played >= 2 * settings.max_rounds) {
      game.ending = MatchEnding::RoundLimit;
      break;
    }
    const int side = Game.SideToMove;
    const SearchedMove s =
        SearchGameMove(levels[side], DerivedSeed(settings.seed, static_cast<uint64_t>(index),
                                                 static_cast<uint64_t>(Game.MoveNumber)));
    PlayGameMove(s.move);
    r.moves.push_back(s.move);
    ++played;
    ++game.moves[SideOfNumber(side)];
    game.seconds[SideOfNumber(side)] += s.seconds;
  }
  // Rounds up, so a last round with only WHITE's move counts: 33 moves make 17 rounds.
  game.rounds = (played + 1) / 2;
  WriteResultTags(game);
  return game;
}

}  // namespace velmoran
