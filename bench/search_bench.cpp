// The computer's search from the fixed bench positions: the search and the literal
// search (under the monitor, as in a game), with the leaf evaluations per second as a counter.
#include <benchmark/benchmark.h>

#include "core/game_state.h"
#include "core/random_source.h"
#include "platform/virtual/virtual_platform.h"
#include "play/game_position.h"
#include "play/game_search.h"
#include "play/search_monitor.h"
#include "search/search_state.h"
#include "tools/engine/bench_positions.h"
#include "twin/literal_search.h"

namespace velmoran {
namespace {

constexpr uint64_t SEED = 20260101;

template <void (*SearchFunction)(SearchObserver&)>
void SearchFromBenchPosition(benchmark::State& state) {
  VirtualPlatform vp;
  vp.Install();
  const BenchPosition& position = BenchPositions()[static_cast<size_t>(state.range(0))];
  const int level = static_cast<int>(state.range(1));
  uint64_t evals = 0;
  SearchMonitor monitor;
  for (auto _ : state) {
    state.PauseTiming();
    ResetGameState();
    SetUpBenchPosition(position);
    Game.Level = static_cast<int16_t>(level);
    LoadGamePosition();
    SeedRandom(SEED);
    state.ResumeTiming();
    SearchFunction(monitor);
    evals += Search.EvalCount;
  }
  state.SetLabel(std::string(position.name));
  state.counters["evals"] = benchmark::Counter(static_cast<double>(evals) / state.iterations());
  state.counters["evals_per_s"] =
      benchmark::Counter(static_cast<double>(evals), benchmark::Counter::kIsRate);
}

void SearchArgs(benchmark::internal::Benchmark* b) {
  for (int p = 0; p < static_cast<int>(BenchPositions().size()); ++p) {
    for (int level = 1; level <= 4; ++level) b->Args({p, level});
  }
  b->Unit(benchmark::kMillisecond);
}

void TwinArgs(benchmark::internal::Benchmark* b) {
  for (int p = 0; p < static_cast<int>(BenchPositions().size()); ++p) {
    for (int level = 1; level <= 2; ++level) b->Args({p, level});
  }
  b->Args({0, 3});
  b->Unit(benchmark::kMillisecond);
}

// The key poll the search makes at every seventh move tried, with no key waiting: its
// cost per move is a seventh of this.
void PollSearchKeysWithoutKeys(benchmark::State& state) {
  VirtualPlatform vp;
  vp.Install();
  ResetGameState();
  SearchMonitor monitor;
  monitor.StartKeyChecks();
  const SearchProgress progress;
  for (auto _ : state) {
    monitor.PollKeys(progress);
    benchmark::DoNotOptimize(Game.StopSearch);
  }
}

BENCHMARK(PollSearchKeysWithoutKeys);
BENCHMARK(SearchFromBenchPosition<SearchBestMove>)->Apply(SearchArgs);
BENCHMARK(SearchFromBenchPosition<twin::SearchBestMove>)->Apply(TwinArgs);

}  // namespace
}  // namespace velmoran
