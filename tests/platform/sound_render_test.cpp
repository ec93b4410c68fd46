// The speaker's sound proven from samples: the square wave as rendered, and the same
// sound as the SDL audio backend really plays it (through SDL's disk driver).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/music_macro.h"
#include "platform/real/sdl_speaker.h"
#include "platform/speaker.h"
#include "platform/square_wave.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"

namespace velmoran {
namespace {

constexpr int kRate = 44100;

// Indices of rising zero crossings: a sample below zero followed by one above it.
std::vector<size_t> RisingCrossings(const std::vector<int16_t>& s, size_t from, size_t to) {
  std::vector<size_t> at;
  for (size_t i = std::max<size_t>(from, 1); i < to && i < s.size(); ++i) {
    if (s[i - 1] < 0 && s[i] > 0) at.push_back(i);
  }
  return at;
}

// Cycles per second between the first and the last rising crossing.
double MeasuredHz(const std::vector<int16_t>& s, size_t from, size_t to, int rate) {
  const std::vector<size_t> at = RisingCrossings(s, from, to);
  if (at.size() < 2) return 0;
  return static_cast<double>(at.size() - 1) * rate / static_cast<double>(at.back() - at.front());
}

TEST(SquareWave, FrequencyMeasuredFromSamplesWithinOnePercent) {
  for (double hz : {55.0, 440.0, 523.25, 1046.5, 1900.0, 2000.0, 7902.13}) {
    const std::vector<SoundSegment> tone = {{hz, 0.25}};
    const std::vector<int16_t> s = RenderSquareWave(tone, kRate);
    ASSERT_EQ(s.size(), static_cast<size_t>(kRate / 4));
    EXPECT_NEAR(MeasuredHz(s, 0, s.size(), kRate), hz, hz * 0.01) << hz;
  }
}

TEST(SquareWave, RestsAreSilentAndTonesAreFullSquares) {
  const std::vector<SoundSegment> segs = {{0, 0.01}, {1000, 0.01}};
  const std::vector<int16_t> s = RenderSquareWave(segs, kRate, 5000);
  ASSERT_EQ(s.size(), 882u);
  for (size_t i = 0; i < 441; ++i) ASSERT_EQ(s[i], 0) << i;
  for (size_t i = 441; i < s.size(); ++i) ASSERT_EQ(std::abs(s[i]), 5000) << i;
  EXPECT_EQ(s[441], 5000);  // a tone starts on its rising edge
}

// Many short segments keep their total length: no rounding drift per segment.
TEST(SquareWave, SegmentLengthsAddUpToTheSampleWithoutDrift) {
  const MusicScore tune = ParseMusicMacro("MBMLT255L64O3C>C<C>C<C>C<C>C<C");
  double seconds = 0;
  for (const SoundSegment& seg : tune.segments) seconds += seg.Seconds;
  const std::vector<int16_t> s = RenderSquareWave(tune.segments, kRate);
  EXPECT_EQ(s.size(), static_cast<size_t>(std::llround(seconds * kRate)));
}

TEST(SquareWave, FrequencyAboveNyquistIsSilence) {
  const std::vector<SoundSegment> segs = {{30000, 0.01}};
  for (int16_t v : RenderSquareWave(segs, kRate)) ASSERT_EQ(v, 0);
}

TEST(SquareWave, NegativeOrZeroLengthsGiveNoSamples) {
  const std::vector<SoundSegment> segs = {{440, -1.0}, {440, 0.0}};
  EXPECT_TRUE(RenderSquareWave(segs, kRate).empty());
}

// ---- the real speaker, through SDL's disk audio driver ---------------------------------

// A run of sound between silences: where it starts and ends, in samples.
struct Burst {
  size_t begin, end;
};

std::vector<Burst> Bursts(const std::vector<int16_t>& s, size_t min_gap) {
  std::vector<Burst> bursts;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == 0) ++i;
    if (i == s.size()) break;
    Burst b{i, i};
    size_t quiet = 0;
    for (; i < s.size() && quiet < min_gap; ++i) {
      if (s[i] != 0) {
        quiet = 0;
        b.end = i + 1;
      } else {
        ++quiet;
      }
    }
    bursts.push_back(b);
  }
  return bursts;
}

// Rising crossings split into notes where the period jumps.
std::vector<double> NoteFrequencies(const std::vector<int16_t>& s, Burst b, int rate) {
  const std::vector<size_t> at = RisingCrossings(s, b.begin, b.end);
  std::vector<double> notes;
  size_t first = 0;
  for (size_t i = 1; i <= at.size(); ++i) {
    const bool jump = i == at.size() ||
                      (i >= first + 2 && std::fabs(static_cast<double>(at[i] - at[i - 1]) -
                                                   static_cast<double>(at[i - 1] - at[i - 2])) > 3);
    if (!jump) continue;
    if (i - 1 > first)
      notes.push_back((i - 1 - first) * static_cast<double>(rate) / (at[i - 1] - at[first]));
    first = i;
  }
  return notes;
}

class DiskAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SdlSpeaker::BuiltWithSdl()) GTEST_SKIP() << "built without SDL2";
    char pattern[] = "/tmp/velmoran-audio-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (dir_ / "samples.raw").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  std::vector<int16_t> Samples() const {
    std::ifstream in(dir_ / "samples.raw", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }

  std::filesystem::path dir_;
};

// The game-end tune and the quit tone, played through the real speaker and measured from
// the samples SDL wrote: pitches and lengths within 1 %.
TEST_F(DiskAudio, GameEndTuneAndToneHaveTheAskedPitchesAndLengths) {
  int rate = 0;
  {
    SdlSpeaker speaker;
    ASSERT_TRUE(speaker.HasAudio());
    rate = speaker.SampleRate();
    VirtualPlatform vp;  // only for the clock of the step boundaries
    Devices devices = vp.AsDevices();
    devices.speaker = &speaker;
    sys::Install(devices);
    sys::PlayTune("MBMLT255L64O3C>C<C>C<C>C<C>C<C");
    sys::Tone(0, 4);  // a rest of 4 ticks between the two
    sys::Tone(1900, 1);
    EXPECT_TRUE(sys::MusicPlaying());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (speaker.QueuedSeconds() > 0 && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(speaker.QueuedSeconds(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));  // the last buffers
  }
  const std::vector<int16_t> s = Samples();
  const std::vector<Burst> bursts = Bursts(s, static_cast<size_t>(rate / 100));
  ASSERT_EQ(bursts.size(), 2u);

  const double note = 240.0 / (255.0 * 64.0);
  const Burst tune = bursts[0];
  const double tune_seconds = static_cast<double>(tune.end - tune.begin) / rate;
  EXPECT_NEAR(tune_seconds, 9 * note, 9 * note * 0.01);
  const std::vector<double> notes = NoteFrequencies(s, tune, rate);
  ASSERT_EQ(notes.size(), 9u);
  for (size_t i = 0; i < notes.size(); ++i) {
    const double want = i % 2 == 0 ? 523.25 : 1046.50;
    EXPECT_NEAR(notes[i], want, want * 0.01) << i;
    RecordProperty("note_" + std::to_string(i) + "_hz", std::to_string(notes[i]));
  }

  const Burst tone = bursts[1];
  const double gap = static_cast<double>(tone.begin - tune.end) / rate;
  EXPECT_NEAR(gap, 4 / sys::TICKS_PER_SECOND, 4 / sys::TICKS_PER_SECOND * 0.01 + 1.0 / 1900);
  const double tone_seconds = static_cast<double>(tone.end - tone.begin) / rate;
  EXPECT_NEAR(tone_seconds, 1 / sys::TICKS_PER_SECOND, 1 / sys::TICKS_PER_SECOND * 0.01);
  const double hz = MeasuredHz(s, tone.begin, tone.end, rate);
  EXPECT_NEAR(hz, 1900, 19);
  RecordProperty("tone_hz", std::to_string(hz));
  RecordProperty("tune_ms", std::to_string(tune_seconds * 1000));
  RecordProperty("tone_ms", std::to_string(tone_seconds * 1000));
}

// An idle speaker hands nothing to the device (SDL's disk driver writes every buffer it
// gets, silence included): at rest from the start, woken by a tone, and at rest again once
// the program waits with the tone heard, which is whole.
TEST_F(DiskAudio, IdleSpeakerRestsAndWakesForATone) {
  const auto file_size = [this] {
    std::error_code error;
    const auto size = std::filesystem::file_size(dir_ / "samples.raw", error);
    return error ? 0 : size;
  };
  const auto pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  int rate = 0;
  {
    SdlSpeaker speaker;
    ASSERT_TRUE(speaker.HasAudio());
    rate = speaker.SampleRate();
    EXPECT_TRUE(speaker.Resting());
    VirtualPlatform vp;
    Devices devices = vp.AsDevices();
    devices.speaker = &speaker;
    sys::Install(devices);
    pause(100);  // the audio thread may have handed over a buffer before the rest began
    const auto at_start = file_size();
    pause(200);
    EXPECT_EQ(file_size(), at_start);

    sys::Tone(1900, 1);
    EXPECT_FALSE(speaker.Resting());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!speaker.Resting() && std::chrono::steady_clock::now() < until) {
      sys::Idle(0.01);
      pause(10);
    }
    EXPECT_TRUE(speaker.Resting());
    EXPECT_EQ(speaker.QueuedSeconds(), 0);
    const auto after_tone = file_size();
    EXPECT_GT(after_tone, at_start);
    pause(200);
    EXPECT_EQ(file_size(), after_tone);
  }
  const std::vector<int16_t> s = Samples();
  const std::vector<Burst> bursts = Bursts(s, static_cast<size_t>(rate / 100));
  ASSERT_EQ(bursts.size(), 1u);
  const double tone_seconds = static_cast<double>(bursts[0].end - bursts[0].begin) / rate;
  EXPECT_NEAR(tone_seconds, 1 / sys::TICKS_PER_SECOND, 1 / sys::TICKS_PER_SECOND * 0.01);
  EXPECT_NEAR(MeasuredHz(s, bursts[0].begin, bursts[0].end, rate), 1900, 19);
}

// A device that stops taking samples (a stalled sound server) must not keep the program
// waiting for its music for ever.
TEST_F(DiskAudio, StalledDeviceDoesNotHoldTheMusicForEver) {
  SdlSpeaker speaker;
  ASSERT_TRUE(speaker.HasAudio());
  speaker.Stall(true);
  speaker.Queue({440, 0.2});
  EXPECT_GT(speaker.QueuedSeconds(), 0.15);
  const auto start = std::chrono::steady_clock::now();
  while (speaker.QueuedSeconds() > 0 &&
         std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const double waited =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(speaker.QueuedSeconds(), 0);
  EXPECT_LT(waited, 2.0);
  speaker.Stall(false);
}

// Tones queue behind each other on the speaker's clock; odd lengths are no sound.
TEST(SpeakerQueue, TonesQueueBehindMusicAndOddValuesAreIgnored) {
  VirtualPlatform vp;
  vp.Install();
  sys::PlayTune("MBT120L4MLC");
  sys::Tone(1900, 1);
  sys::Tone(440, 0);
  sys::Tone(440, -3);
  sys::Tone(440, std::nan(""));
  sys::Tone(std::nan(""), 2);
  ASSERT_EQ(vp.speaker.Log().size(), 3u);
  EXPECT_DOUBLE_EQ(vp.speaker.Log()[1].at, vp.speaker.Log()[0].at + 0.5);
  EXPECT_EQ(vp.speaker.Log()[1].segment, (SoundSegment{1900, 1 / sys::TICKS_PER_SECOND}));
  EXPECT_EQ(vp.speaker.Log()[2].segment.Hz, 0);
  EXPECT_TRUE(sys::MusicPlaying());
  sys::WaitMusicEnd();
  EXPECT_FALSE(sys::MusicPlaying());
}

// No audio device: the same queue, kept by the clock, in silence.
TEST(SilentSpeaker, KeepsTheSameTimingWithoutADevice) {
  if (!SdlSpeaker::BuiltWithSdl()) GTEST_SKIP() << "built without SDL2";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  SdlSpeaker speaker;
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_FALSE(speaker.HasAudio());
  EXPECT_EQ(speaker.QueuedSeconds(), 0);
  speaker.Queue({440, 0.2});
  speaker.Queue({0, 0.1});
  const double queued = speaker.QueuedSeconds();
  EXPECT_GT(queued, 0.25);
  EXPECT_LE(queued, 0.3);
  std::this_thread::sleep_for(std::chrono::milliseconds(350));
  EXPECT_EQ(speaker.QueuedSeconds(), 0);
}

}  // namespace
}  // namespace velmoran
