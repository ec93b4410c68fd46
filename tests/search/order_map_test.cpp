// The places of a set of lines in a shuffled order: the map of a node of leaves and the
// place-by-place reading give bit k - 1 exactly for the places k whose lines are in the
// set, for every order length, every set and the processor's own byte shuffles.
#include "search/order_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

namespace velmoran::search_parts {
namespace {

// Line order[k - 1] at place k, in nibble k of a word; nothing past the order's end.
uint64_t OrderWord(const std::vector<int>& order) {
  uint64_t word = 0;
  for (size_t k = 1; k <= order.size(); ++k) {
    word |= static_cast<uint64_t>(order[k - 1]) << (4 * k);
  }
  return word;
}

uint32_t PlacesOneByOne(const std::vector<int>& order, uint32_t lines) {
  uint32_t places = 0;
  for (size_t k = 1; k <= order.size(); ++k) {
    if (((lines >> order[k - 1]) & 1u) != 0) places |= 1u << (k - 1);
  }
  return places;
}

using Reading = std::array<uint32_t, 1 << 11>;

// Every set of bits 0..10 (bit 0 and bit 10 are no lines) through a freshly built map, built
// and read with the instructions of the function this is inlined into.
[[gnu::always_inline]] inline Reading ReadThroughMap(uint64_t word, int n) {
  OrderMap map;
  map.Build(word, n);
  Reading out{};
  for (uint32_t lines = 0; lines < out.size(); ++lines) out[lines] = map.Positions(lines);
  return out;
}

Reading ThroughMap(uint64_t word, int n) {
  return ReadThroughMap(word, n);
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
// The same with the instructions the nodes of leaves take on processors with AVX2 and on
// those with SSSE3 (the test itself is built for any x86-64).
__attribute__((target("arch=x86-64-v3"))) Reading ThroughMapWithAvx2(uint64_t word, int n) {
  return ReadThroughMap(word, n);
}

__attribute__((target("arch=x86-64-v2"))) Reading ThroughMapWithSsse3(uint64_t word, int n) {
  return ReadThroughMap(word, n);
}
#endif

TEST(OrderMap, GivesThePlacesOfEverySetOfLinesInEveryOrder) {
  std::mt19937 shuffler(20260101);
  for (int n = 1; n <= 9; ++n) {
    for (int run = 0; run < 40; ++run) {
      std::vector<int> order(static_cast<size_t>(n));
      std::iota(order.begin(), order.end(), 1);
      if (run > 0) std::shuffle(order.begin(), order.end(), shuffler);
      const uint64_t word = OrderWord(order);
      const Reading mapped = ThroughMap(word, n);
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
      const bool avx2 = __builtin_cpu_supports("avx2");
      const Reading mapped_avx2 = avx2 ? ThroughMapWithAvx2(word, n) : mapped;
      const bool ssse3 = __builtin_cpu_supports("x86-64-v2");
      const Reading mapped_ssse3 = ssse3 ? ThroughMapWithSsse3(word, n) : mapped;
#else
      const Reading& mapped_avx2 = mapped;
      const Reading& mapped_ssse3 = mapped;
#endif
      for (uint32_t lines = 0; lines < mapped.size(); ++lines) {
        const uint32_t expected = PlacesOneByOne(order, lines & 0x3FEu);
        ASSERT_EQ(mapped[lines], expected) << "n " << n << " run " << run << " lines " << lines;
        ASSERT_EQ(mapped_avx2[lines], expected) << "n " << n << " run " << run;
        ASSERT_EQ(mapped_ssse3[lines], expected) << "n " << n << " run " << run;
        ASSERT_EQ(PositionsInOrder(word, lines), expected) << "n " << n << " run " << run;
      }
    }
  }
}

TEST(OrderMap, IgnoresWhatAWordHoldsPastTheOrdersEnd) {
  // A word whose nibbles past place n are not cleared still maps only the first n places.
  const std::vector<int> order = {3, 1, 2};
  const uint64_t word = OrderWord({3, 1, 2, 9, 8, 7, 6, 5, 4});
  const Reading mapped = ThroughMap(word, 3);
  for (uint32_t lines = 0; lines < mapped.size(); ++lines) {
    ASSERT_EQ(mapped[lines], PlacesOneByOne(order, lines)) << lines;
  }
}

}  // namespace
}  // namespace velmoran::search_parts
