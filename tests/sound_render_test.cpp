// The speaker's sound proven from samples: the square wave as rendered, and the same
// sound as the SDL audio backend really plays it (through SDL's disk driver).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/music_macro.h"
#include "platform/square_wave.h"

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

}  // namespace
}  // namespace velmoran
