// The search machine alone, without the game record or a monitor: the leaf loop's speed
// from the fixed bench positions, with the leaf evaluations per second as a counter.
#include <benchmark/benchmark.h>

#include "core/game_state.h"
#include "play/game_position.h"
#include "search/search_machine.h"
#include "tools/engine/bench_positions.h"

namespace velmoran {
namespace {

SearchSetup SetupOf(const BenchPosition& position, int level) {
  ResetGameState();
  SetUpBenchPosition(position);
  LoadGamePosition();
  SearchSetup setup;
  setup.board = Game.BoardStack[0];
  setup.side = Game.SideToMove;
  setup.level = level;
  setup.king_assists = Game.KingAssists;
  setup.random = RandomSource(20260101);
  return setup;
}

void MachineFromBenchPosition(benchmark::State& state) {
  const BenchPosition& position = BenchPositions()[static_cast<size_t>(state.range(0))];
  const SearchSetup setup = SetupOf(position, static_cast<int>(state.range(1)));
  SearchMachine machine;
  SearchObserver nobody;
  uint64_t evals = 0;
  for (auto _ : state) {
    const SearchOutcome out = machine.Run(setup, nobody);
    evals += out.evaluations;
    benchmark::DoNotOptimize(out.chosen);
  }
  state.SetLabel(std::string(position.name));
  state.counters["evals_per_s"] =
      benchmark::Counter(static_cast<double>(evals), benchmark::Counter::kIsRate);
}

void MachineArgs(benchmark::internal::Benchmark* b) {
  for (int p = 0; p < static_cast<int>(BenchPositions().size()); ++p) {
    for (int level = 3; level <= 4; ++level) b->Args({p, level});
  }
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(MachineFromBenchPosition)->Apply(MachineArgs);

}  // namespace
}  // namespace velmoran
