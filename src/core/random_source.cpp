#include "core/random_source.h"

#include <cstring>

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
  const Quarter twice = __builtin_shufflevector(folded, folded, 0, 1) |
                        __builtin_shufflevector(folded, folded, 2, 3);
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

// 64-bit products of four lanes by a constant, from 32-bit multiplies.
__attribute__((target("avx2"))) inline __m256i TimesConstant(__m256i a, __m256i b, __m256i b_high) {
  const __m256i low = _mm256_mul_epu32(a, b);
  const __m256i cross = _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(a, 32), b),
                                         _mm256_mul_epu32(a, b_high));
  return _mm256_add_epi64(low, _mm256_slli_epi64(cross, 32));
}

}  // namespace

// Four draws at a time in AVX2's 64-bit lanes, the multiplies taken apart into 32-bit ones.
__attribute__((target("avx2"))) void RandomSource::RandomIntsFourLanes(const uint64_t* n,
                                                                        int count, int* out) {
  const uint64_t first = draws_ + 1;
  const __m256i m1 = _mm256_set1_epi64x(static_cast<long long>(0xBF58476D1CE4E5B9ULL));
  const __m256i m1_high = _mm256_srli_epi64(m1, 32);
  const __m256i m2 = _mm256_set1_epi64x(static_cast<long long>(0x94D049BB133111EBULL));
  const __m256i m2_high = _mm256_srli_epi64(m2, 32);
  const __m256i step = _mm256_set1_epi64x(static_cast<long long>(4 * kGamma));
  const __m256i below = _mm256_set1_epi64x(static_cast<long long>(kNearWhole));
  const __m256i above = _mm256_set1_epi64x(static_cast<long long>(kFractionMask - kNearWhole));
  const __m256i fraction_mask = _mm256_set1_epi64x(static_cast<long long>(kFractionMask));
  const __m256i one = _mm256_set1_epi64x(1);
  const __m256i evens = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
  __m256i counter = _mm256_setr_epi64x(static_cast<long long>(seed_ + first * kGamma),
                                       static_cast<long long>(seed_ + (first + 1) * kGamma),
                                       static_cast<long long>(seed_ + (first + 2) * kGamma),
                                       static_cast<long long>(seed_ + (first + 3) * kGamma));
  __m256i near_whole = _mm256_setzero_si256();
  int i = 0;
  for (; i + 4 <= count; i += 4, counter = _mm256_add_epi64(counter, step)) {
    __m256i z = counter;
    z = TimesConstant(_mm256_xor_si256(z, _mm256_srli_epi64(z, 30)), m1, m1_high);
    z = TimesConstant(_mm256_xor_si256(z, _mm256_srli_epi64(z, 27)), m2, m2_high);
    z = _mm256_xor_si256(z, _mm256_srli_epi64(z, 31));
    const __m256i bits = _mm256_srli_epi64(z, 11);
    const __m256i ns = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(n + i));
    // n is below 2^32: two 32-bit multiplies give the 64-bit product.
    const __m256i scaled = _mm256_add_epi64(
        _mm256_mul_epu32(bits, ns), _mm256_slli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(bits, 32), ns), 32));
    const __m256i fraction = _mm256_and_si256(scaled, fraction_mask);
    near_whole = _mm256_or_si256(near_whole, _mm256_or_si256(_mm256_cmpgt_epi64(below, fraction),
                                                             _mm256_cmpgt_epi64(fraction, above)));
    const __m256i whole = _mm256_add_epi64(_mm256_srli_epi64(scaled, 53), one);
    const __m256i packed = _mm256_permutevar8x32_epi32(whole, evens);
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

bool RandomSource::HasFourLanes() {
#ifdef VELMORAN_FOUR_LANES
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes;
#else
  return false;
#endif
}

void RandomSource::RandomInts(const uint64_t* n, int count, int* out) {
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
  static const bool lanes = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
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
