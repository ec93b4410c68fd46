/*
 * Passes a tone to the speaker only while sound is on.
 */
#include "dialogs/sound_tone.h"

#include "platform/speaker.h"

namespace velmoran {

void SoundTone(bool sound_on, double hz, double ticks) {
  if (sound_on) sys::ToneThenRest(hz, ticks);
}

}  // namespace velmoran
