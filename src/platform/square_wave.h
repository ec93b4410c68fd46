#pragma once
// The speaker's sound as samples: a square wave for each segment, silence for a rest.
// A pure function of the segments, so the audio backend and the tests share it.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/devices.h"

namespace velmoran {

// Keeps the sample clock across segments, so that a run of segments lasts as long as
// their seconds add up to (to the nearest sample), not one rounding per segment.
struct SquareWave {
  int SampleRate = 44100;
  int16_t Amplitude = 6000;
  double Elapsed = 0;   // seconds of sound rendered so far
  int64_t Samples = 0;  // samples rendered so far
};

// Number of samples the next segment will take.
int64_t SegmentSamples(const SquareWave& wave, const SoundSegment& segment);

// Appends the samples of one segment. Each tone starts at the rising edge of its wave.
void RenderSegment(SquareWave& wave, const SoundSegment& segment, std::vector<int16_t>& out);

// All segments, one after another, from a fresh sample clock.
std::vector<int16_t> RenderSquareWave(std::span<const SoundSegment> segments, int sample_rate,
                                      int16_t amplitude = 6000);

}  // namespace velmoran
