#pragma once
// The program's one random source. Counter based (splitmix64), so that a caller that
// knows how many draws a computation would make can skip them in one step and still
// leave the sequence exactly where the computation would have left it.
#include <cstdint>

namespace velmoran {

void SeedRandom(uint64_t seed);
// The source as a freshly started program has it, before any seed.
void ResetRandomSource();
// Uniform in [0, 1).
double Rnd();
// An integer 1..n: the whole part of n * Rnd() + 1.
int RandomInt(int n);
// Advances the sequence as if Rnd had been called `draws` times.
void SkipRandomDraws(uint64_t draws);
// Number of draws made since the last seed.
uint64_t RandomDrawsMade();

}  // namespace velmoran
