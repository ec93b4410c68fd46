#include "core/random_source.h"

#include <cstring>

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
