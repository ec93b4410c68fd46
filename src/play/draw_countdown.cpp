/*
 * Records a declined draw offer in Game and derives the countdown panel from that record whenever
 * it is shown, so the panel keeps no state of its own.
 */
#include "play/draw_countdown.h"

#include "core/game_state.h"
#include "play/game_board_view.h"
#include "play/game_palette.h"

namespace velmoran {

void StartDrawCountdown(const Position& board, Side decliner) {
  GameState& g = Game;
  g.DrawCountdown = true;
  g.DrawCountdownSide = static_cast<int16_t>(SideNumber(decliner));
  // Declined in round 12, the deadline is round 22, and in round 15 the panel shows 7 rounds left.
  g.DrawDeadline = static_cast<int16_t>(g.RoundNumber + DRAW_COUNTDOWN_ROUNDS);
  g.DrawPieceCounts[WHITE] = board[0][WHITE_COUNT];
  g.DrawPieceCounts[BLACK] = board[0][BLACK_COUNT];
  ShowGameCountdown();
}

CountdownPanel GameCountdownPanel() {
  const GameState& g = Game;
  if (!g.DrawCountdown) return CountdownPanel{};
  const int decliner = g.DrawCountdownSide;
  // The difference comes from the counts stored at the start, so later captures do not change it.
  return CountdownPanel{
      .shown = true,
      .offerer = decliner == BLACK ? Side::WHITE : Side::BLACK,
      .rounds_left = g.DrawDeadline - g.RoundNumber,
      .difference = g.DrawPieceCounts[decliner == BLACK ? 2 : 1] -
                    g.DrawPieceCounts[decliner == BLACK ? 1 : 2],
  };
}

void ShowGameCountdown() {
  ShowSidePanel(GameBoardView(), GamePalette(), GameCountdownPanel());
}

}  // namespace velmoran
