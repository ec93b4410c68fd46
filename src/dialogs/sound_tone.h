#pragma once
namespace velmoran {

// A short tone and its rest, when the sound is on.
void SoundTone(bool sound_on, double hz, double ticks);

}  // namespace velmoran
