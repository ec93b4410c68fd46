#include "core/random_source.h"

namespace velmoran {
namespace {

constexpr uint64_t kStartSeed = 0x853c49e6748fea9bULL;
uint64_t seed_state = kStartSeed;
uint64_t draws_made = 0;

constexpr uint64_t kGamma = 0x9E3779B97F4A7C15ULL;

uint64_t Mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

void ResetRandomSource() {
  SeedRandom(kStartSeed);
}

void SeedRandom(uint64_t seed) {
  seed_state = seed;
  draws_made = 0;
}

double Rnd() {
  ++draws_made;
  const uint64_t bits = Mix(seed_state + draws_made * kGamma);
  return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

int RandomInt(int n) {
  return static_cast<int>(Rnd() * n + 1);
}

void SkipRandomDraws(uint64_t draws) {
  draws_made += draws;
}

uint64_t RandomDrawsMade() {
  return draws_made;
}

}  // namespace velmoran
