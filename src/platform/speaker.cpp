#include "platform/speaker.h"

#include <algorithm>

#include "platform/music_macro.h"
#include "platform/system.h"

namespace velmoran::sys {

void Tone(double hz, double ticks) {
  if (ticks <= 0) return;
  InstalledDevices().speaker->Queue({std::max(0.0, hz), ticks / TICKS_PER_SECOND});
}

void PlayTune(std::string_view macro) {
  const MusicScore score = ParseMusicMacro(macro);
  for (const SoundSegment& segment : score.segments) InstalledDevices().speaker->Queue(segment);
  if (!score.background) WaitMusicEnd();
}

bool MusicPlaying() {
  return InstalledDevices().speaker->QueuedSeconds() > 0;
}

void WaitMusicEnd() {
  for (double left = InstalledDevices().speaker->QueuedSeconds(); left > 0;
       left = InstalledDevices().speaker->QueuedSeconds()) {
    Idle(std::min(left, 0.05));
  }
}

}  // namespace velmoran::sys
