// The cost of the platform's calls that busy work makes: a step boundary (the search
// makes one every few moves), a key poll, writing to the cell model, and rendering a
// tune's samples.
#include <benchmark/benchmark.h>

#include "platform/music_macro.h"
#include "platform/speaker.h"
#include "platform/square_wave.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"

namespace velmoran {
namespace {

void BM_Step(benchmark::State& state) {
  VirtualPlatform vp;
  vp.Install();
  sys::EnableClockEvent(true);
  for (auto _ : state) sys::Step();
}
BENCHMARK(BM_Step);

void BM_InKeyWithNoKey(benchmark::State& state) {
  VirtualPlatform vp;
  vp.Install();
  for (auto _ : state) benchmark::DoNotOptimize(sys::InKey());
}
BENCHMARK(BM_InKeyWithNoKey);

// A step while the screen keeps changing: the terminal is redrawn at most 30 times a
// second of the clock, so the virtual clock is moved on a little each time.
void BM_StepWithChangingScreen(benchmark::State& state) {
  VirtualPlatform vp;
  vp.Install();
  int n = 0;
  for (auto _ : state) {
    sys::Screen().Locate(23, 1);
    sys::Screen().Print(std::to_string(++n));
    vp.clock.Advance(0.001);
    sys::Step();
  }
}
BENCHMARK(BM_StepWithChangingScreen);

void BM_PrintLine(benchmark::State& state) {
  TextScreen screen;
  const std::string line(80, 'X');
  for (auto _ : state) {
    screen.Locate(12, 1);
    screen.Print(line);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PrintLine);

void BM_RenderGameEndTune(benchmark::State& state) {
  const MusicScore tune = ParseMusicMacro("MBMLT255L64O3C>C<C>C<C>C<C>C<C");
  for (auto _ : state) benchmark::DoNotOptimize(RenderSquareWave(tune.segments, 44100));
}
BENCHMARK(BM_RenderGameEndTune);

}  // namespace
}  // namespace velmoran
