#pragma once
// A freshly started program on a colour or monochrome display, with the default settings.
#include "core/game_state.h"
#include "platform/virtual/virtual_platform.h"
#include "shell/palette.h"

namespace velmoran::testing {

inline void UseDisplay(bool colour) {
  GameState& g = Game;
  g.ColourMode = colour;
  InitPalette();
  g.BackgroundColour = colour ? 1 : 0;
  g.BorderColour = colour ? 1 : 0;
  g.WhiteColour = g.DefaultWhite;
  g.BlackColour = g.DefaultBlack;
  g.TieColour = g.DefaultTie;
}

}  // namespace velmoran::testing
