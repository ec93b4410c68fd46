// The game's end, decided from the figures, the history and the countdown it is handed.
#include "rules/game_outcome.h"

#include <gtest/gtest.h>

namespace velmoran {
namespace {

// Checks how DecideOutcome turns a bundle of facts into an ending and a winner. Helpers build the
// figures of both sides and the ring of recorded positions; a test hands over just the facts it is
// about, and an omitted one keeps its default and decides nothing. Figures, history and countdown
// are first tried apart. The last test hands over all three and then takes the strongest away step
// by step, which pins their precedence.
SideFigures Figures(int white_score, int black_score, int white_moves, int black_moves) {
  SideFigures f;
  f.score[WHITE] = static_cast<int16_t>(white_score);
  f.score[BLACK] = static_cast<int16_t>(black_score);
  f.mobility[WHITE] = static_cast<int16_t>(white_moves);
  f.mobility[BLACK] = static_cast<int16_t>(black_moves);
  return f;
}

// Positions that differ in one square; `order` is the order they were recorded in.
PositionHistory Recorded(std::initializer_list<int> order) {
  PositionHistory h{};
  int slot = 0;
  for (const int marker : order) {
    // Wrapping goes from 10 to 1, not to 0, because slot 0 holds no position.
    slot = slot == 10 ? 1 : slot + 1;
    h[slot] = Position{};
    h[slot][9][9] = static_cast<int16_t>(marker);
  }
  // The first cell of slot 0 tells which slot is the newest: 3 after {1, 2, 1}, and 1 after eleven
  // markers.
  h[0][0][0] = static_cast<int16_t>(slot);
  return h;
}

struct PositionCase {
  const char* what;
  Side to_move;
  SideFigures figures;
  GameEnding ending;
  int winner;
};

TEST(GameOutcome, ThePositionDecidesByScoresThenByMoves) {
  // Scores come before moves: in the captured king's row WHITE is to move with 0 moves, yet
  // KingCaptured is expected, not NoMove.
  const PositionCase cases[] = {
      {"going on", Side::WHITE, Figures(40, -40, 12, 30), GameEnding::None, 0},
      {"king escaped", Side::BLACK, Figures(WIN_SCORE, -20, 12, 30), GameEnding::KingEscaped,
       WHITE},
      {"king captured", Side::WHITE, Figures(-20, WIN_SCORE, 0, 30), GameEnding::KingCaptured,
       BLACK},
      {"both scores won: the capture counts", Side::WHITE, Figures(WIN_SCORE, WIN_SCORE, 3, 3),
       GameEnding::KingCaptured, BLACK},
      {"one short of a win is no win", Side::WHITE, Figures(WIN_SCORE - 1, 0, 3, 3),
       GameEnding::None, 0},
      {"WHITE to move without a move", Side::WHITE, Figures(0, 0, 0, 5), GameEnding::NoMove, BLACK},
      {"BLACK to move without a move", Side::BLACK, Figures(0, 0, 5, 0), GameEnding::NoMove, WHITE},
      {"the other side stuck is no end", Side::BLACK, Figures(0, 0, 0, 5), GameEnding::None, 0},
      {"neither can move", Side::WHITE, Figures(0, 0, 0, 0), GameEnding::NeitherCanMove, 0},
  };
  for (const PositionCase& c : cases) {
    const GameOutcome o = DecideOutcome({.figures = &c.figures, .side_to_move = c.to_move});
    EXPECT_EQ(o.ending, c.ending) << c.what;
    EXPECT_EQ(o.winner, c.winner) << c.what;
    EXPECT_EQ(o.Over(), c.ending != GameEnding::None) << c.what;
  }
}

TEST(GameOutcome, ARepeatedPositionDrawsOnlyWhenTheHistoryIsHanded) {
  const PositionHistory repeated = Recorded({1, 2, 1});
  const PositionHistory fresh = Recorded({1, 2, 3});
  EXPECT_EQ(DecideOutcome({.history = &repeated}).ending, GameEnding::Repetition);
  EXPECT_EQ(DecideOutcome({.history = &repeated}).winner, 0);
  EXPECT_FALSE(DecideOutcome({.history = &fresh}).Over());
  EXPECT_FALSE(DecideOutcome({}).Over());
  // Ten positions are kept: the eleventh goes into the first slot and looks back across the
  // wrap, and what it overwrote is forgotten.
  const PositionHistory wrapped = Recorded({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 5});
  EXPECT_EQ(DecideOutcome({.history = &wrapped}).ending, GameEnding::Repetition);
  // The 11 replaces the marker 1 in slot 1 and the last 1 replaces the 2 in slot 2, so no older 1
  // is left to match.
  const PositionHistory forgotten = Recorded({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1});
  EXPECT_FALSE(DecideOutcome({.history = &forgotten}).Over());
  // Only the squares inside the board's extent are compared.
  PositionHistory outside = Recorded({1, 1});
  // Slot 2 is the newest, and its corner now reads 7 against 1 in slot 1. The default extent sees
  // that difference; an extent of 8 by 8 leaves the corner out, and the two positions are equal.
  outside[2][9][9] = 7;
  EXPECT_FALSE(DecideOutcome({.history = &outside}).Over());
  EXPECT_EQ(DecideOutcome({.history = &outside, .rows = 8, .cols = 8}).ending,
            GameEnding::Repetition);
}

TEST(GameOutcome, TheCountdownEndsAtTheDeclinersTurnInTheDeadlineRound) {
  const DrawCountdown countdown{.running = true, .decliner = BLACK, .deadline = 14};
  struct Turn {
    Side side;
    int round;
    bool ends;
  };
  // WHITE is not the decliner, so its turn in round 14 ends nothing. Round 15 shows that the
  // deadline counts as reached in later rounds too.
  for (const Turn t : {Turn{Side::BLACK, 13, false}, Turn{Side::WHITE, 14, false},
                       Turn{Side::BLACK, 14, true}, Turn{Side::BLACK, 15, true}}) {
    const GameOutcome o =
        DecideOutcome({.countdown = countdown, .side_to_move = t.side, .round = t.round});
    EXPECT_EQ(o.ending, t.ends ? GameEnding::DrawCountdown : GameEnding::None)
        << SideNumber(t.side) << " in round " << t.round;
  }
  // Side and round 20 would both satisfy the deadline of 14, so the running flag alone keeps this
  // game going.
  const DrawCountdown stopped{.running = false, .decliner = BLACK, .deadline = 14};
  EXPECT_FALSE(
      DecideOutcome({.countdown = stopped, .side_to_move = Side::BLACK, .round = 20}).Over());
}

TEST(GameOutcome, AWonPositionOutranksARepetitionAndARepetitionTheDeadline) {
  const PositionHistory repeated = Recorded({1, 2, 1});
  const SideFigures won = Figures(WIN_SCORE, 0, 5, 5);
  const DrawCountdown due{.running = true, .decliner = WHITE, .deadline = 3};
  const GameFacts all{.figures = &won,
                      .history = &repeated,
                      .countdown = due,
                      .side_to_move = Side::WHITE,
                      .round = 3};
  EXPECT_EQ(DecideOutcome(all).ending, GameEnding::KingEscaped);
  // WHITE stays at its round 3 deadline in this copy, so each fact taken away uncovers the next
  // ending.
  GameFacts no_win = all;
  const SideFigures going_on = Figures(0, 0, 5, 5);
  no_win.figures = &going_on;
  EXPECT_EQ(DecideOutcome(no_win).ending, GameEnding::Repetition);
  no_win.history = nullptr;
  EXPECT_EQ(DecideOutcome(no_win).ending, GameEnding::DrawCountdown);
}

}  // namespace
}  // namespace velmoran
