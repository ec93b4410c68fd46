#pragma once
namespace velmoran {

// A short tone and its rest, when the sound is on.
void SoundTone(double hz, double ticks);

}  // namespace velmoran
