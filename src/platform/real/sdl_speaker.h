#pragma once
// The speaker as a square wave through SDL2 audio: a queue device filled with
// SDL_QueueAudio. Without an audio device (or without SDL in the build) the queue is
// kept by the clock alone, so the program waits for music exactly as long, in silence.
// The clock also watches the device: sound that a stalled audio server has not played
// half a second after it was due is dropped, so that no wait for music lasts for ever.
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/devices.h"
#include "platform/square_wave.h"

namespace velmoran {

class SdlSpeaker : public SpeakerDevice {
 public:
  SdlSpeaker();
  ~SdlSpeaker() override;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;

  void Queue(const SoundSegment& segment) override;
  double QueuedSeconds() override;

  bool HasAudio() const { return device_ != 0; }
  // Stops or resumes taking samples from the queue, as a stalled sound server would.
  void Pause(bool paused);
  int SampleRate() const { return wave_.SampleRate; }

  // Whether this build can play sound at all.
  static bool BuiltWithSdl();

 private:
  double SilentNow() const;

  uint32_t device_ = 0;
  SquareWave wave_;
  std::vector<int16_t> samples_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  double clock_end_ = 0;  // when the queued sound is due to have ended, by the clock
};

}  // namespace velmoran
