// A node's draws: the 72 draws of a 9 x 9 board's four shuffles taken at once, and the
// four shuffles run side by side in the source's lanes, called and inlined.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/four_shuffles.h"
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

// The same inlined into a caller built for AVX2, as the nodes of leaves' AVX2 builds take
// them (nothing to measure on a processor without the lanes).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target("avx2"))) void BM_NodeFourShufflesInlinedInTurn(benchmark::State& state) {
  if (!RandomSource::HasFourLanes()) {
    state.SkipWithError("no AVX2");
    return;
  }
  uint64_t words[4] = {};
  RandomSource random(20260101);
  for (auto _ : state) {
    benchmark::DoNotOptimize(DrawFourShuffles(random, 9, words));
    random.Skip(kLeafDraws + (words[0] & words[1] & words[2] & words[3] & 1));
    benchmark::DoNotOptimize(words);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NodeFourShufflesInlinedInTurn);
#endif

}  // namespace
}  // namespace velmoran
