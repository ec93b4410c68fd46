#include "rules/game_outcome.h"

namespace velmoran {
namespace {

GameOutcome PositionOutcome(const SideFigures& f) {
  if (f.score[Side::BLACK] == WIN_SCORE) return {GameEnding::KingCaptured, BLACK};
  if (f.score[Side::WHITE] == WIN_SCORE) return {GameEnding::KingEscaped, WHITE};
  if (f.moves[f.to_move] > 0) return {};
  const Side other = Opponent(f.to_move);
  if (f.moves[other] <= 0) return {GameEnding::NeitherCanMove, 0};
  return {GameEnding::NoMove, SideNumber(other)};
}

bool CountdownDue(const GameFacts& f) {
  return f.countdown.running && f.countdown.decliner == f.side_to_move &&
         f.round >= f.countdown.deadline;
}

}  // namespace

GameOutcome DecideOutcome(const GameFacts& facts) {
  if (facts.figures) {
    const GameOutcome decided = PositionOutcome(*facts.figures);
    if (decided.Over()) return decided;
  }
  if (facts.history && CountRepeats(*facts.history, facts.rows, facts.cols, 10, 1))
    return {GameEnding::Repetition, 0};
  if (CountdownDue(facts)) return {GameEnding::DrawCountdown, 0};
  return {};
}

}  // namespace velmoran
