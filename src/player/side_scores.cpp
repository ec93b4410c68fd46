// The per-turn figures of both sides for the game position, and their place on screen.
#include "display/number_fields.h"
#include "display/side_messages.h"
#include "platform/system.h"
#include "player/evaluation.h"
#include "rules/move_generation.h"
#include "rules/position.h"
#include "shell/game_state.h"

namespace velmoran {
namespace {

// BLACK's figure is shown raised so that the opening reads 2951.
constexpr int kBlackFigureOffset = 2896;

void ShowSideScores() {
  auto& screen = sys::Screen();
  const int col = ScreenColumn(1) - 7;
  SetSideColour(WHITE, 0);
  screen.Locate(ScreenLine(1) + 3, col);
  screen.Print(NumberField(Game.SideScore[WHITE], 6));
  SetSideColour(BLACK, 0);
  screen.Locate(ScreenLine(Game.Rows) - 1, col);
  screen.Print(NumberField(Game.SideScore[BLACK] + kBlackFigureOffset, 6));
  screen.SetColour(Game.NormalColour, Game.BackgroundColour);
}

}  // namespace

void ComputeSideScores() {
  // Each side's move count, with that side to move; two switches bring SideToMove back.
  for (int round = 0; round < 2; ++round) {
    Game.SideToMove = static_cast<int16_t>(Opponent(Game.SideToMove));
    PrepareLevelOne();
    GenerateMoves(1);
    Game.Mobility[Game.SideToMove] = Game.MoveCount(1);
  }
  for (int side = WHITE; side <= BLACK; ++side)
    Game.SideScore[side] = static_cast<int16_t>(EvaluateSide(1, side));
  ShowSideScores();
}

}  // namespace velmoran
