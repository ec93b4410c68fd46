// A node of leaves' order maps: three built from the node's shuffled orders, then the
// lookups a middle-game node makes (its rows, and each piece's targets both ways), and the
// place-by-place reading the interior plies use instead.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/random_source.h"
#include "search/order_map.h"

namespace velmoran::search_parts {
namespace {

// The lookups of one node: nine rows and sixteen pieces' two target sets.
constexpr int kLookups = 9 + 2 * 16;

struct NodeOrders {
  uint64_t words[4] = {};
};

NodeOrders Orders(RandomSource& random) {
  NodeOrders orders;
  if (!random.FourShuffles(9, orders.words)) {
    for (uint64_t& word : orders.words) {
      for (int k = 1; k <= 9; ++k) word |= static_cast<uint64_t>(k) << (4 * k);
    }
  }
  return orders;
}

// Sets of lines 1..9 as rows and target runs look: a few lines each.
uint32_t SetOf(uint32_t x) {
  return (x * 0x9E3779B9u >> 22) & 0x3FEu;
}

// Built for the processor's own instruction set as the nodes of leaves are.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#endif
uint32_t
MapsAndLookups(const NodeOrders& orders, uint32_t seed) {
  OrderMap maps[3];
  for (int j = 0; j < 3; ++j) maps[j].Build(orders.words[j + 1], 9);
  uint32_t sum = 0;
  for (int i = 0; i < kLookups; ++i) sum += maps[i % 3].Positions(SetOf(seed + i));
  return sum;
}

void BM_NodeOrderMaps(benchmark::State& state) {
  RandomSource random(20260101);
  const NodeOrders orders = Orders(random);
  uint32_t seed = 1;
  for (auto _ : state) {
    const uint32_t sum = MapsAndLookups(orders, seed);
    seed += sum | 1;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NodeOrderMaps);

void BM_NodeOrdersPlaceByPlace(benchmark::State& state) {
  RandomSource random(20260101);
  const NodeOrders orders = Orders(random);
  uint32_t seed = 1;
  for (auto _ : state) {
    uint32_t sum = 0;
    for (int i = 0; i < kLookups; ++i) {
      sum += PositionsInOrder(orders.words[1 + i % 3], SetOf(seed + i));
    }
    seed += sum | 1;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NodeOrdersPlaceByPlace);

}  // namespace
}  // namespace velmoran::search_parts
