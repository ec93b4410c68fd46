#include "shell/palette.h"

#include "core/game_state.h"

namespace velmoran {

void InitPalette() {
  GameState& g = Game;
  g.ColourBlack = 0;
  g.ColourBlue = 1;
  g.NormalColour = 7;
  g.BrightOffset = 8;
  // On a monochrome display every role from green to brown shows as plain white.
  const bool colour = g.ColourMode;
  g.ColourGreen = colour ? 2 : 7;
  g.ColourCyan = colour ? 3 : 7;
  g.ColourRed = colour ? 4 : 7;
  g.ColourMagenta = colour ? 5 : 7;
  g.ColourBrown = colour ? 6 : 7;
  g.EchoColour = static_cast<int16_t>(g.BrightOffset + g.ColourBrown);
  // Dark grey is as dim as a colour display goes; a monochrome one has only plain white
  // below the bright pieces (its dark grey would be black on black).
  g.CoordinateColour =
      static_cast<int16_t>(colour ? g.ColourBlack + g.BrightOffset : g.NormalColour);
  g.PlayerTypeName = {"", "KBD", "CMP"};
  g.WhiteHomeAtBottom = false;
  g.DefaultWhite = g.ColourCyan;
  g.DefaultBlack = g.ColourRed;
  g.DefaultTie = g.ColourGreen;
  g.FirstSide = 1;
}

}  // namespace velmoran
