#pragma once
// The palette of the game's settings, as the screen's code is handed it.
#include "display/palette.h"

namespace velmoran {

Palette GamePalette();

}  // namespace velmoran
