/*
 * Prints both sides' figures in six-place fields left of the board, then sets the normal colour
 * again for later text.
 */
#include "display/side_score_panel.h"

#include "display/number_fields.h"
#include "display/screen_map.h"
#include "display/side_messages.h"
#include "platform/system.h"

namespace velmoran {

void ShowSideScores(const BoardView& view, const Palette& palette, int white_figure,
                    int black_figure) {
  auto& screen = sys::Screen();
  // Column 29 - 7 = 22: a figure that fits fills columns 22 to 27, short of the board's anchor
  // column.
  const int col = ScreenColumn(1) - 7;
  SetSideColour(palette, Side::WHITE, MessageStyle::Plain);
  screen.Locate(ScreenLine(1) + 3, col);
  screen.Print(NumberField(white_figure, 6));
  SetSideColour(palette, Side::BLACK, MessageStyle::Plain);
  screen.Locate(ScreenLine(view.rows) - 1, col);
  screen.Print(NumberField(black_figure, 6));
  screen.SetColour(palette.normal, palette.background);
}

}  // namespace velmoran
