#include "dialogs/sound_tone.h"

#include "core/game_state.h"
#include "platform/speaker.h"

namespace velmoran {

void SoundTone(double hz, double ticks) {
  if (Game.SoundOn) sys::ToneThenRest(hz, ticks);
}

}  // namespace velmoran
