#pragma once
// The speaker as a square wave through SDL2 audio: a queue device filled with
// SDL_QueueAudio. Without an audio device (or without SDL in the build) the queue is
// kept by the clock alone, so the program waits for music exactly as long, in silence.
// The clock also watches the device: sound that a stalled audio server has not played
// half a second after it was due is dropped, so that no wait for music lasts for ever.
//
// A device with nothing to play rests: paused, and with its lock held, so that SDL's
// audio thread sleeps on that lock instead of handing silence to the hardware every
// buffer (a paused SDL2 device alone still wakes some 90 times a second). Queue wakes it
// at once, so a tone starts as soon as it did with the device always running.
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
  // Rests the device once the last queued sound has been heard.
  void Rest() override;

  bool HasAudio() const { return device_ != 0; }
  // Whether the device rests now (no audio device: always).
  bool Resting() const { return device_ == 0 || resting_; }
  // Stops or resumes taking samples from the queue, as a stalled sound server would:
  // unlike a rest, Queue does not end it.
  void Stall(bool stalled);
  int SampleRate() const { return wave_.SampleRate; }

  // Whether this build can play sound at all.
  static bool BuiltWithSdl();

 private:
  double SilentNow() const;
  void Wake();

  uint32_t device_ = 0;
  SquareWave wave_;
  std::vector<int16_t> samples_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  double clock_end_ = 0;  // when the queued sound is due to have ended, by the clock
  bool resting_ = false;  // paused, and this thread holds the device's lock
  bool stalled_ = false;
};

}  // namespace velmoran
