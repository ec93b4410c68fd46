#include "core/random_source.h"

#include <cstring>

#include "core/four_shuffles.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <immintrin.h>
#define VELMORAN_FOUR_LANES 1
#endif

namespace velmoran {
namespace {

RandomSource game_source;

}  // namespace

// Eight draws at a time in one vector: the processors that have 64-bit vector multiplies
// take the eight in a few steps, the others the same arithmetic lane by lane. The rare draw
// near a whole number is taken again in floating point afterwards.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("arch=x86-64-v4", "default")))
#endif
void RandomSource::RandomIntsInLanes(const uint64_t* n, int count, int* out) {
  using Lanes = uint64_t __attribute__((vector_size(64)));
  using Results = int32_t __attribute__((vector_size(32)));
  const uint64_t first = draws_ + 1;
  const Lanes step = {0, 1, 2, 3, 4, 5, 6, 7};
  Lanes near_whole = {};
  int i = 0;
  // The counters of eight draws, moved on by eight draws a step.
  Lanes counter = seed_ + (first + step) * kGamma;
  for (; i + 8 <= count; i += 8, counter += 8 * kGamma) {
    Lanes z = counter;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z = z ^ (z >> 31);
    Lanes ns;
    std::memcpy(&ns, n + i, sizeof ns);
    const Lanes scaled = (z >> 11) * ns;
    const Lanes fraction = scaled & kFractionMask;
    near_whole |= (fraction - kNearWhole) > (kFractionMask - 2 * kNearWhole);
    const Results whole = __builtin_convertvector((scaled >> 53) + 1, Results);
    std::memcpy(out + i, &whole, sizeof whole);
  }
  // Any lane near a whole number: the halves folded onto each other.
  using Half = uint64_t __attribute__((vector_size(32)));
  using Quarter = uint64_t __attribute__((vector_size(16)));
  const Half folded = __builtin_shufflevector(near_whole, near_whole, 0, 1, 2, 3) |
                      __builtin_shufflevector(near_whole, near_whole, 4, 5, 6, 7);
  const Quarter twice =
      __builtin_shufflevector(folded, folded, 0, 1) | __builtin_shufflevector(folded, folded, 2, 3);
  bool redo = (twice[0] | twice[1]) != 0;
  for (; i < count; ++i) {
    out[i] = RandomIntAt(first + static_cast<uint64_t>(i), static_cast<int>(n[i]));
  }
  if (redo) {
    for (int k = 0; k < count; ++k) {
      out[k] = RandomIntAt(first + static_cast<uint64_t>(k), static_cast<int>(n[k]));
    }
  }
  draws_ += static_cast<uint64_t>(count);
}

// One draw after the other, for the processors whose vector unit would take the 64-bit
// multiplies apart: the integer unit takes each in a few steps.
void RandomSource::RandomIntsOneByOne(const uint64_t* n, int count, int* out) {
  const uint64_t first = draws_ + 1;
  for (int i = 0; i < count; ++i) {
    const uint64_t bits = Mix(seed_ + (first + static_cast<uint64_t>(i)) * kGamma) >> 11;
    const int ni = static_cast<int>(n[i]);
    out[i] = ShortcutApplies(bits, ni) ? ShortcutFromBits(bits, ni) : RandomIntFromBits(bits, ni);
  }
  draws_ += static_cast<uint64_t>(count);
}

#ifdef VELMORAN_FOUR_LANES
namespace {

// A 64-bit product of four lanes by a constant: the low halves' product in one 64-bit
// multiply, the two cross products in one 32-bit multiply by the constant with its halves
// swapped, each added into the high half.
__attribute__((target("avx2"))) inline __m256i TimesConstant(__m256i a, __m256i b,
                                                             __m256i b_swapped, __m256i high_half) {
  const __m256i low = _mm256_mul_epu32(a, b);
  const __m256i cross = _mm256_mullo_epi32(a, b_swapped);
  return _mm256_add_epi64(_mm256_add_epi64(low, _mm256_slli_epi64(cross, 32)),
                          _mm256_and_si256(cross, high_half));
}

// The same product's high half only, in the high half of each lane (the low half holds
// nothing of use): the halves are added without a carry between them.
__attribute__((target("avx2"))) inline __m256i HighTimesConstant(__m256i a, __m256i b,
                                                                 __m256i b_swapped) {
  const __m256i low = _mm256_mul_epu32(a, b);
  const __m256i cross = _mm256_mullo_epi32(a, b_swapped);
  return _mm256_add_epi32(_mm256_add_epi32(low, _mm256_slli_epi64(cross, 32)), cross);
}

using shuffle_lanes::SwappedHalves;

}  // namespace

// Four draws at a time in AVX2's 64-bit lanes. A draw's whole part needs only the top 32
// of its 53 bits: with h those bits, h * n / 2^32 has the whole part of the 53 bits' product
// unless the low half of h * n lies within 16 of a whole number, where the bits below
// could carry into it or the product lies near a whole number; such a draw takes the call
// again one draw at a time, as a draw near a whole number does.
__attribute__((target("avx2"))) void RandomSource::RandomIntsFourLanes(const uint64_t* n, int count,
                                                                       int* out) {
  constexpr uint64_t kMul1 = 0xBF58476D1CE4E5B9ULL;
  constexpr uint64_t kMul2 = 0x94D049BB133111EBULL;
  const uint64_t first = draws_ + 1;
  const __m256i m1 = _mm256_set1_epi64x(static_cast<long long>(kMul1));
  const __m256i m1_swapped = _mm256_set1_epi64x(static_cast<long long>(SwappedHalves(kMul1)));
  const __m256i m2 = _mm256_set1_epi64x(static_cast<long long>(kMul2));
  const __m256i m2_swapped = _mm256_set1_epi64x(static_cast<long long>(SwappedHalves(kMul2)));
  const __m256i high_half = _mm256_set1_epi64x(static_cast<long long>(0xFFFFFFFF00000000ULL));
  const __m256i low_half = _mm256_set1_epi64x(0xFFFFFFFFLL);
  const __m256i step = _mm256_set1_epi64x(static_cast<long long>(4 * kGamma));
  const __m256i margin = _mm256_set1_epi64x(16);
  const __m256i near_limit = _mm256_set1_epi64x(2 * 16 + 1);
  const __m256i one_high = _mm256_set1_epi64x(static_cast<long long>(uint64_t{1} << 32));
  const __m256i highs = _mm256_setr_epi32(1, 3, 5, 7, 1, 3, 5, 7);
  __m256i counter = _mm256_setr_epi64x(static_cast<long long>(seed_ + first * kGamma),
                                       static_cast<long long>(seed_ + (first + 1) * kGamma),
                                       static_cast<long long>(seed_ + (first + 2) * kGamma),
                                       static_cast<long long>(seed_ + (first + 3) * kGamma));
  __m256i near_whole = _mm256_setzero_si256();
  int i = 0;
  for (; i + 4 <= count; i += 4, counter = _mm256_add_epi64(counter, step)) {
    __m256i z = counter;
    z = TimesConstant(_mm256_xor_si256(z, _mm256_srli_epi64(z, 30)), m1, m1_swapped, high_half);
    z = HighTimesConstant(_mm256_xor_si256(z, _mm256_srli_epi64(z, 27)), m2, m2_swapped);
    // The top 32 bits of z ^ (z >> 31).
    const __m256i top = _mm256_srli_epi64(_mm256_xor_si256(z, _mm256_srli_epi64(z, 31)), 32);
    const __m256i ns = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(n + i));
    // n is below 2^32: one 32-bit multiply gives the whole product.
    const __m256i scaled = _mm256_mul_epu32(top, ns);
    // The low half within 16 of a whole number: (low + 16) mod 2^32 at most 32.
    const __m256i shifted = _mm256_and_si256(_mm256_add_epi64(scaled, margin), low_half);
    near_whole = _mm256_or_si256(near_whole, _mm256_cmpgt_epi64(near_limit, shifted));
    const __m256i whole = _mm256_add_epi32(scaled, one_high);
    const __m256i packed = _mm256_permutevar8x32_epi32(whole, highs);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(packed));
  }
  for (; i < count; ++i) {
    out[i] = RandomIntAt(first + static_cast<uint64_t>(i), static_cast<int>(n[i]));
  }
  if (!_mm256_testz_si256(near_whole, near_whole)) {
    for (int k = 0; k < count; ++k) {
      out[k] = RandomIntAt(first + static_cast<uint64_t>(k), static_cast<int>(n[k]));
    }
  }
  draws_ += static_cast<uint64_t>(count);
}

#else
void RandomSource::RandomIntsFourLanes(const uint64_t* n, int count, int* out) {
  RandomIntsOneByOne(n, count, out);
}
#endif

bool RandomSource::FourShuffles(int n, uint64_t* words) {
  return DrawFourShuffles(*this, n, words);
}

void RandomSource::RandomInts(const uint64_t* n, int count, int* out) {
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
  static const bool lanes =
      __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
      __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512bw");
#elif defined(__x86_64__)
  constexpr bool lanes = false;
#else
  constexpr bool lanes = true;
#endif
  if (lanes) {
    RandomIntsInLanes(n, count, out);
#ifdef VELMORAN_FOUR_LANES
  } else if (HasFourLanes()) {
    RandomIntsFourLanes(n, count, out);
#endif
  } else {
    RandomIntsOneByOne(n, count, out);
  }
}

void ResetRandomSource() {
  game_source = RandomSource();
}

void SeedRandom(uint64_t seed) {
  game_source = RandomSource(seed);
}

double Rnd() {
  return game_source.Rnd();
}

int RandomInt(int n) {
  return game_source.RandomInt(n);
}

void SkipRandomDraws(uint64_t draws) {
  game_source.Skip(draws);
}

uint64_t RandomDrawsMade() {
  return game_source.DrawsMade();
}

RandomSource GameRandomSource() {
  return game_source;
}

void SetGameRandomSource(const RandomSource& source) {
  game_source = source;
}

}  // namespace velmoran
