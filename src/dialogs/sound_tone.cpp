#include "dialogs/sound_tone.h"

#include "core/game_state.h"
#include "platform/speaker.h"

namespace velmoran {

void SoundTone(bool sound_on, double hz, double ticks) {
  if (sound_on) sys::ToneThenRest(hz, ticks);
}

void SoundTone(double hz, double ticks) {
  SoundTone(Game.SoundOn != 0, hz, ticks);
}

}  // namespace velmoran
