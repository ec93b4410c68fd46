/*
 * Renders segments into 16-bit samples, with a SquareWave carrying the position from one to the
 * next. SegmentSamples must see that position before RenderSegment advances it.
 */
#include "platform/square_wave.h"

#include <algorithm>
#include <cmath>

namespace velmoran {

int64_t SegmentSamples(const SquareWave& wave, const SoundSegment& segment) {
  const double seconds = std::max(0.0, segment.Seconds);
  // Rounds the running end, not the length: at 1000 samples a second, three segments of 0.0004 s
  // end at 0.4, 0.8 and 1.2, giving 0, 1 and 0 samples.
  const auto end = static_cast<int64_t>(std::llround((wave.Elapsed + seconds) * wave.SampleRate));
  return std::max<int64_t>(0, end - wave.Samples);
}

void RenderSegment(SquareWave& wave, const SoundSegment& segment, std::vector<int16_t>& out) {
  const int64_t count = SegmentSamples(wave, segment);
  const double hz = segment.Hz;
  // Above half the sample rate a square wave cannot be told from noise: play silence.
  const bool audible = hz > 0 && hz < wave.SampleRate / 2.0;
  out.reserve(out.size() + static_cast<size_t>(count));
  for (int64_t i = 0; i < count; ++i) {
    if (!audible) {
      out.push_back(0);
      continue;
    }
    // At 44100 samples a second, 441 Hz takes 100 samples a cycle: i = 0 to 49 are high, 50 to 99
    // low.
    const double cycles = static_cast<double>(i) * hz / wave.SampleRate;
    const double phase = cycles - std::floor(cycles);
    out.push_back(phase < 0.5 ? wave.Amplitude : static_cast<int16_t>(-wave.Amplitude));
  }
  wave.Elapsed += std::max(0.0, segment.Seconds);
  wave.Samples += count;
}

std::vector<int16_t> RenderSquareWave(std::span<const SoundSegment> segments, int sample_rate,
                                      int16_t amplitude) {
  SquareWave wave{sample_rate, amplitude};
  std::vector<int16_t> out;
  for (const SoundSegment& segment : segments) RenderSegment(wave, segment, out);
  return out;
}

}  // namespace velmoran
