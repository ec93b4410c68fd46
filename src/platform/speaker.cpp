#include "platform/speaker.h"

#include <algorithm>
#include <cmath>

#include "platform/music_macro.h"
#include "platform/system.h"

namespace velmoran::sys {

void Tone(double hz, double ticks) {
  // A length that is not a positive number is no sound at all (NaN included, which
  // would otherwise stop the queue's clock for good).
  if (!(ticks > 0) || !std::isfinite(ticks)) return;
  InstalledDevices().speaker->Queue(
      {std::isfinite(hz) ? std::max(0.0, hz) : 0.0, ticks / TICKS_PER_SECOND});
}

void PlayTune(std::string_view macro) {
  const MusicScore score = ParseMusicMacro(macro);
  for (const SoundSegment& segment : score.segments) InstalledDevices().speaker->Queue(segment);
  if (!score.background) WaitMusicEnd();
}

void ToneThenRest(double hz, double ticks) {
  Tone(hz, ticks);
  Tone(0, 0.1);
}

bool MusicPlaying() {
  return InstalledDevices().speaker->QueuedSeconds() > 0;
}

void WaitMusicEnd() {
  for (double left = InstalledDevices().speaker->QueuedSeconds(); left > 0 && !CutShort();
       left = InstalledDevices().speaker->QueuedSeconds()) {
    Idle(std::min(left, 0.05));
  }
}

}  // namespace velmoran::sys
