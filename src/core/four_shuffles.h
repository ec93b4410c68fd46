#pragma once
// The four shuffles of RandomSource::FourShuffles, defined where their callers see them: a
// caller built for processors with AVX2 (the nodes of leaves have such a build) takes
// them without a call, its orders straight from the lanes, and any other caller makes
// the same call the source's own function makes.
#include <cstdint>

#include "core/random_source.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>

namespace velmoran::shuffle_lanes {

// What the four shuffles keep in registers while they draw: the constants of a draw, the
// counters of the four lanes' next draws (one counter a lane, each moved on a draw at a
// time), the least low half of the draws so far, and the four orders.
struct ShuffleLanes {
  __m256i m1, m1_swapped, m2, m2_swapped, ns, margin, mask, gamma;
  __m256i counter, nearest, word;
};

// A lane's next draw as the shift count 4 * (RandomInt(n) - 1). Of the draw only h, the
// high half of the product by the second constant, is taken: the draw's top 32 bits are
// h ^ (h >> 31), within one of h, so h * n lies within n of their product, which lies
// within 16 of the 53 bits' (as RandomIntsFourLanes has it). So the whole part of
// h * n / 2^32 is the draw's unless the low half of h * n lies within 32 of a whole
// number; the low half plus 32 is folded into `nearest` by an unsigned minimum (a draw
// keeps off a whole number where that is above 64). A low half that wraps carries into
// the whole part, but such a draw is refused anyway.
__attribute__((target("avx2"))) inline __m256i NextDraw(ShuffleLanes& lanes) {
  __m256i z = _mm256_xor_si256(lanes.counter, _mm256_srli_epi64(lanes.counter, 30));
  lanes.counter = _mm256_add_epi64(lanes.counter, lanes.gamma);
  // The full product by the first constant: the high half's sums added without a carry
  // from the low half, which the low product keeps.
  __m256i low = _mm256_mul_epu32(z, lanes.m1);
  __m256i cross = _mm256_mullo_epi32(z, lanes.m1_swapped);
  __m256i sum = _mm256_add_epi32(_mm256_add_epi32(low, cross), _mm256_slli_epi64(cross, 32));
  z = _mm256_blend_epi32(low, sum, 0xAA);
  z = _mm256_xor_si256(z, _mm256_srli_epi64(z, 27));
  // By the second constant, the high half only.
  low = _mm256_mul_epu32(z, lanes.m2);
  cross = _mm256_mullo_epi32(z, lanes.m2_swapped);
  z = _mm256_add_epi32(_mm256_add_epi32(low, cross), _mm256_slli_epi64(cross, 32));
  const __m256i scaled = _mm256_mul_epu32(_mm256_srli_epi64(z, 32), lanes.ns);
  const __m256i kept = _mm256_add_epi64(scaled, lanes.margin);
  lanes.nearest = _mm256_min_epu32(lanes.nearest, kept);
  // The whole part times four: bits 30 and 31 of the low half dropped.
  return _mm256_and_si256(_mm256_srli_epi64(kept, 30), lanes.mask);
}

// One swap of each order: the places of two draws. The orders are kept two bits higher
// than a nibble apart, so that the draw's mask also masks a place.
__attribute__((target("avx2"))) inline void Swap(ShuffleLanes& lanes, __m256i a, __m256i b) {
  const __m256i t = _mm256_and_si256(
      _mm256_xor_si256(_mm256_srlv_epi64(lanes.word, a), _mm256_srlv_epi64(lanes.word, b)),
      lanes.mask);
  lanes.word = _mm256_xor_si256(lanes.word,
                                _mm256_xor_si256(_mm256_sllv_epi64(t, a), _mm256_sllv_epi64(t, b)));
}

constexpr uint64_t SwappedHalves(uint64_t x) {
  return (x >> 32) | (x << 32);
}

// The four shuffles from the counter of their first draw; false where a draw lies near a
// whole number.
__attribute__((target("avx2"))) inline bool FromCounter(uint64_t first_counter, int n,
                                                        uint64_t* words) {
  constexpr uint64_t gamma = RandomSource::kGamma;
  constexpr uint64_t kMul1 = 0xBF58476D1CE4E5B9ULL;
  constexpr uint64_t kMul2 = 0x94D049BB133111EBULL;
  constexpr int kMargin = 32;
  const uint64_t chain = 2 * static_cast<uint64_t>(n) * gamma;  // a shuffle's draws
  ShuffleLanes lanes;
  lanes.m1 = _mm256_set1_epi64x(static_cast<long long>(kMul1));
  lanes.m1_swapped = _mm256_set1_epi64x(static_cast<long long>(SwappedHalves(kMul1)));
  lanes.m2 = _mm256_set1_epi64x(static_cast<long long>(kMul2));
  lanes.m2_swapped = _mm256_set1_epi64x(static_cast<long long>(SwappedHalves(kMul2)));
  lanes.ns = _mm256_set1_epi64x(n);
  lanes.margin = _mm256_set1_epi64x(kMargin);
  lanes.mask = _mm256_set1_epi64x(15 << 2);
  lanes.gamma = _mm256_set1_epi64x(static_cast<long long>(gamma));
  lanes.nearest = _mm256_set1_epi32(-1);
  // Place k + 1 in bits 4k + 2 to 4k + 5: a draw's place needs no + 1 and no shift by two.
  uint64_t identity = 0;
  for (int k = 1; k <= n; ++k) identity |= static_cast<uint64_t>(k) << (4 * (k - 1) + 2);
  lanes.word = _mm256_set1_epi64x(static_cast<long long>(identity));
  lanes.counter = _mm256_add_epi64(
      _mm256_set1_epi64x(static_cast<long long>(first_counter)),
      _mm256_setr_epi64x(0, static_cast<long long>(chain), static_cast<long long>(2 * chain),
                         static_cast<long long>(3 * chain)));
  // Each swap's draws are taken before the swap ahead of them, so that the chain of swaps
  // does not wait for the draws' multiplies.
  __m256i a = NextDraw(lanes);
  __m256i b = NextDraw(lanes);
  for (int i = 1; i < n; ++i) {
    const __m256i next_a = NextDraw(lanes);
    const __m256i next_b = NextDraw(lanes);
    Swap(lanes, a, b);
    a = next_a;
    b = next_b;
  }
  Swap(lanes, a, b);
  // Every low half above 64: its minimum with 65 is 65.
  const __m256i limit = _mm256_set1_epi32(2 * kMargin + 1);
  const __m256i far = _mm256_cmpeq_epi32(_mm256_min_epu32(lanes.nearest, limit), limit);
  if ((_mm256_movemask_epi8(far) & 0x0F0F0F0F) != 0x0F0F0F0F) return false;
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(words), _mm256_slli_epi64(lanes.word, 2));
  return true;
}

// The draws from the source's next one on, and the source moved on past them.
__attribute__((target("avx2"))) inline bool Take(RandomSource& random, int n, uint64_t* words) {
  const bool taken = FromCounter(random.CounterAt(random.DrawsMade() + 1), n, words);
  if (taken) random.Skip(8 * static_cast<uint64_t>(n));
  return taken;
}

}  // namespace velmoran::shuffle_lanes
#endif

namespace velmoran {

// random.FourShuffles(n, words), to be inlined.
inline bool DrawFourShuffles(RandomSource& random, int n, uint64_t* words) {
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
  return n >= 1 && n <= RandomSource::kShortcutMaxN && RandomSource::HasFourLanes() &&
         shuffle_lanes::Take(random, n, words);
#else
  (void)random;
  (void)n;
  (void)words;
  return false;
#endif
}

}  // namespace velmoran
