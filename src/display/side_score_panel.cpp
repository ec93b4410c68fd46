#include "display/side_score_panel.h"

#include "core/game_state.h"
#include "display/number_fields.h"
#include "display/screen_map.h"
#include "display/side_messages.h"
#include "platform/system.h"

namespace velmoran {

void ShowSideScores(int white_figure, int black_figure) {
  auto& screen = sys::Screen();
  const int col = ScreenColumn(1) - 7;
  SetSideColour(WHITE, MessageStyle::Plain);
  screen.Locate(ScreenLine(1) + 3, col);
  screen.Print(NumberField(white_figure, 6));
  SetSideColour(BLACK, MessageStyle::Plain);
  screen.Locate(ScreenLine(Game.Rows) - 1, col);
  screen.Print(NumberField(black_figure, 6));
  screen.SetColour(Game.NormalColour, Game.BackgroundColour);
}

}  // namespace velmoran
