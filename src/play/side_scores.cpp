/*
 * Recomputes both sides' move counts and values for the game position, then draws the two score
 * figures read from them.
 */
#include "play/side_scores.h"

#include "core/board.h"
#include "display/side_score_panel.h"
#include "play/game_board_view.h"
#include "play/game_palette.h"
#include "play/side_figures.h"
#include "search/evaluation.h"

namespace velmoran {

void ComputeSideScores() {
  ComputeSideFigures();
  ShowSideScores(GameBoardView(), GamePalette(), SideScoreFigure(WHITE), SideScoreFigure(BLACK));
}

}  // namespace velmoran
