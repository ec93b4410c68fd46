#include "platform/web/web_speaker.h"

#include <emscripten/emscripten.h>
#include <emscripten/threading.h>

#include <algorithm>

namespace velmoran {
namespace {

double MonotonicNow() { return emscripten_get_now() / 1000.0; }

}  // namespace

void WebSpeaker::Queue(const SoundSegment& segment) {
  const double now = MonotonicNow();
  const double start = std::max(queue_end_, now);
  queue_end_ = start + std::max(0.0, segment.Seconds);
  // The page schedules it behind what it already plays; the game does not wait for it.
  MAIN_THREAD_ASYNC_EM_ASM({ Module.velmoranPage.sound($0, $1); }, segment.Hz,
                           segment.Seconds);
}

double WebSpeaker::QueuedSeconds() { return std::max(0.0, queue_end_ - MonotonicNow()); }

}  // namespace velmoran
