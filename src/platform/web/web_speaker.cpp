#include "platform/web/web_speaker.h"

#include <emscripten/threading.h>

#include <algorithm>

namespace velmoran {
void WebSpeaker::Queue(const SoundSegment& segment) {
  const double now = clock_.Monotonic();
  const double start = std::max(queue_end_, now);
  queue_end_ = start + std::max(0.0, segment.Seconds);
  // The page schedules it behind what it already plays; the game does not wait for it.
  MAIN_THREAD_ASYNC_EM_ASM({ Module.velmoranPage.sound($0, $1); }, segment.Hz,
                           segment.Seconds);
}

double WebSpeaker::QueuedSeconds() { return std::max(0.0, queue_end_ - clock_.Monotonic()); }

}  // namespace velmoran
