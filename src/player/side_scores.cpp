// The two sides' figures for the game position, and their place beside the board.
#include "display/number_fields.h"
#include "display/side_messages.h"
#include "platform/system.h"
#include "player/evaluation.h"
#include "rules/position.h"
#include "shell/game_state.h"

namespace velmoran {
namespace {

void ShowSideScores() {
  auto& screen = sys::Screen();
  const int col = ScreenColumn(1) - 7;
  SetSideColour(WHITE, 0);
  screen.Locate(ScreenLine(1) + 3, col);
  screen.Print(NumberField(SideScoreFigure(WHITE), 6));
  SetSideColour(BLACK, 0);
  screen.Locate(ScreenLine(Game.Rows) - 1, col);
  screen.Print(NumberField(SideScoreFigure(BLACK), 6));
  screen.SetColour(Game.NormalColour, Game.BackgroundColour);
}

}  // namespace

void ComputeSideScores() {
  ComputeSideFigures();
  ShowSideScores();
}

}  // namespace velmoran
