/*
 * Copies the display settings of Game into a Palette by value; one that a caller keeps does not
 * follow later changes, so it has to be fetched again after a setting changes.
 */
#include "play/game_palette.h"

#include "core/game_state.h"

namespace velmoran {

Palette GamePalette() {
  const GameState& g = Game;
  Palette p;
  p.colour_mode = g.ColourMode;
  p.white_side = g.WhiteColour;
  p.black_side = g.BlackColour;
  p.background = g.BackgroundColour;
  p.border = g.BorderColour;
  p.normal = g.NormalColour;
  p.bright_offset = g.BrightOffset;
  p.echo = g.EchoColour;
  p.coordinate = g.CoordinateColour;
  p.black = g.ColourBlack;
  p.blue = g.ColourBlue;
  p.green = g.ColourGreen;
  p.cyan = g.ColourCyan;
  p.red = g.ColourRed;
  p.alt_mono_pieces = g.AltMonoPieces;
  return p;
}

}  // namespace velmoran
