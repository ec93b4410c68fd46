/*
 * Combines the three possible ends of a game into one verdict. Position figures come first, then a
 * repeated position, then a draw countdown. Each test runs only if those before it left the game
 * open.
 */
#include "rules/game_outcome.h"

namespace velmoran {
namespace {

GameOutcome PositionOutcome(const SideFigures& f, Side side) {
  if (f.score[BLACK] == WIN_SCORE) return {GameEnding::KingCaptured, BLACK};
  if (f.score[WHITE] == WIN_SCORE) return {GameEnding::KingEscaped, WHITE};
  if (f.mobility[SideNumber(side)] > 0) return {};
  const int other = SideNumber(Opponent(side));
  if (f.mobility[other] <= 0) return {GameEnding::NeitherCanMove, 0};
  return {GameEnding::NoMove, other};
}

bool CountdownDue(const GameFacts& f) {
  // With BLACK as decliner and deadline 20, WHITE's turn in round 20 plays on and BLACK's ends the
  // game.
  return f.countdown.running && f.countdown.decliner == SideNumber(f.side_to_move) &&
         f.round >= f.countdown.deadline;
}

}  // namespace

GameOutcome DecideOutcome(const GameFacts& facts) {
  if (facts.figures) {
    const GameOutcome decided = PositionOutcome(*facts.figures, facts.side_to_move);
    if (decided.Over()) return decided;
  }
  if (facts.history && CountRepeats(*facts.history, facts.rows, facts.cols, 10, 1))
    return {GameEnding::Repetition, 0};
  if (CountdownDue(facts)) return {GameEnding::DrawCountdown, 0};
  return {};
}

}  // namespace velmoran
