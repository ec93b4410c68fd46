#pragma once
// The speaker in a page: each segment goes to the page's thread, which plays it as a
// square wave through Web Audio, one after another. The queue's length is kept by the
// clock, so the game waits for music exactly as long whether the page may sound yet or
// not (a browser lets a page sound only after the first key or click on it).
#include "platform/devices.h"

namespace velmoran {

class WebSpeaker : public SpeakerDevice {
 public:
  explicit WebSpeaker(ClockDevice& clock) : clock_(clock) {}
  void Queue(const SoundSegment& segment) override;
  double QueuedSeconds() override;

 private:
  ClockDevice& clock_;
  double queue_end_ = 0;  // monotonic seconds at which the queued sound ends
};

}  // namespace velmoran
