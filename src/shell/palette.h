#pragma once
namespace velmoran {

// The colour roles for colour or monochrome, the player-type names, WhiteHomeAtBottom =
// false and FirstSide = 1.
void InitPalette();

}  // namespace velmoran
