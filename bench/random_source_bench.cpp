// A node's draws: the 72 draws of a 9 x 9 board's four shuffles taken at once, and the
// four shuffles run side by side in the source's lanes.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/random_source.h"

namespace velmoran {
namespace {

// Between nodes the search skips the draws of the leaves it scored.
constexpr uint64_t kLeafDraws = 40;

void BM_NodeDrawsAtOnce(benchmark::State& state) {
  uint64_t n[72];
  for (uint64_t& x : n) x = 9;
  int out[72];
  RandomSource random(20260101);
  for (auto _ : state) {
    random.RandomInts(n, 72, out);
    random.Skip(kLeafDraws);
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NodeDrawsAtOnce);

void BM_NodeFourShuffles(benchmark::State& state) {
  uint64_t words[4];
  RandomSource random(20260101);
  for (auto _ : state) {
    benchmark::DoNotOptimize(random.FourShuffles(9, words));
    random.Skip(kLeafDraws);
    benchmark::DoNotOptimize(words);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NodeFourShuffles);

// As a node has them: the next node's draws start only when this node's orders are known
// (its leaves, which skip their draws, follow from the orders), so one call's latency
// counts, not the overlap of calls one after the other.
void BM_NodeFourShufflesInTurn(benchmark::State& state) {
  uint64_t words[4] = {};
  RandomSource random(20260101);
  for (auto _ : state) {
    benchmark::DoNotOptimize(random.FourShuffles(9, words));
    random.Skip(kLeafDraws + (words[0] & words[1] & words[2] & words[3] & 1));
    benchmark::DoNotOptimize(words);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NodeFourShufflesInTurn);

}  // namespace
}  // namespace velmoran
