#pragma once
// The speaker: tones and music-macro tunes into one background queue.
#include <string_view>

namespace velmoran::sys {

// A tone of `hz` (0 is a rest) lasting `ticks` clock ticks of 1/18.2 s, queued behind
// whatever is still playing.
void Tone(double hz, double ticks);
// A tune in the music-macro language. With MB it plays in the background; otherwise the
// program waits until it has been played.
void PlayTune(std::string_view macro);
// A short tone and the tenth of a tick of silence that keeps it apart from the next.
void ToneThenRest(double hz, double ticks);
bool MusicPlaying();
// Waits (a step boundary on every pass) until the queue is empty, or the wait is cut
// short (CutShort).
void WaitMusicEnd();

}  // namespace velmoran::sys
