#include "core/random_source.h"

namespace velmoran {
namespace {

RandomSource game_source;

}  // namespace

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
