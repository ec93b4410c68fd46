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
void RandomSource::RandomInts(const uint8_t* n, int count, int* out) {
  using Lanes = uint64_t __attribute__((vector_size(64)));
  using Small = uint8_t __attribute__((vector_size(8)));
  using Results = int32_t __attribute__((vector_size(32)));
  const uint64_t first = draws_ + 1;
  const Lanes step = {0, 1, 2, 3, 4, 5, 6, 7};
  Lanes near_whole = {};
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    Lanes z = seed_ + (first + static_cast<uint64_t>(i) + step) * kGamma;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z = z ^ (z >> 31);
    Small small;
    std::memcpy(&small, n + i, sizeof small);
    const Lanes ns = __builtin_convertvector(small, Lanes);
    const Lanes scaled = (z >> 11) * ns;
    const Lanes fraction = scaled & kFractionMask;
    near_whole |= (fraction - kNearWhole) > (kFractionMask - 2 * kNearWhole);
    const Results whole = __builtin_convertvector((scaled >> 53) + 1, Results);
    std::memcpy(out + i, &whole, sizeof whole);
  }
  bool redo = false;
  for (int k = 0; k < 8; ++k) redo = redo || near_whole[k] != 0;
  for (; i < count; ++i) out[i] = RandomIntAt(first + static_cast<uint64_t>(i), n[i]);
  if (redo) {
    for (int k = 0; k < count; ++k) out[k] = RandomIntAt(first + static_cast<uint64_t>(k), n[k]);
  }
  draws_ += static_cast<uint64_t>(count);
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
