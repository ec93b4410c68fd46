#pragma once
// The program's random source. Counter based (splitmix64), so that a caller that knows
// how many draws a computation would make can skip them in one step and still leave the
// sequence exactly where the computation would have left it.
//
// A RandomSource is a plain value: a search copies the game's source, draws from its own
// copy on its own thread, and the game takes the copy's new position back afterwards.
// The free functions below draw from the game's one source.
#include <cstdint>

namespace velmoran {

class RandomSource {
 public:
  static constexpr uint64_t kDefaultSeed = 0x853c49e6748fea9bULL;
  // The largest n whose RandomInt may take the integer shortcut.
  static constexpr int kShortcutMaxN = 15;

  constexpr RandomSource() = default;
  constexpr explicit RandomSource(uint64_t seed) : seed_(seed) {}

  // Uniform in [0, 1): the top 53 bits of the next draw.
  double Rnd() { return static_cast<double>(NextBits() >> 11) * 0x1.0p-53; }
  // An integer 1..n: the whole part of Rnd() * n + 1.
  int RandomInt(int n) {
    const uint64_t bits = NextBits() >> 11;
    if (n >= 1 && n <= kShortcutMaxN && ShortcutApplies(bits, n)) return ShortcutFromBits(bits, n);
    return RandomIntFromBits(bits, n);
  }
  // RandomInt(n) of draw number `draw` (the first after the seed is 1), leaving the
  // sequence where it is: a caller that knows its draws takes them all at once.
  int RandomIntAt(uint64_t draw, int n) const {
    const uint64_t bits = Mix(seed_ + draw * kGamma) >> 11;
    if (n >= 1 && n <= kShortcutMaxN && ShortcutApplies(bits, n)) return ShortcutFromBits(bits, n);
    return RandomIntFromBits(bits, n);
  }
  // The next `count` draws at once, draw i as RandomInt(n[i]) (each n 1..15): the same
  // numbers the calls one by one would give, the same position afterwards. Several draws
  // go through the processor's vector unit together.
  void RandomInts(const uint64_t* n, int count, int* out);
  // The ways RandomInts takes: in the vector lanes (where 64-bit vector multiplies
  // make it pay) and one draw after the other. Either gives what the other gives.
  void RandomIntsInLanes(const uint64_t* n, int count, int* out);
  void RandomIntsOneByOne(const uint64_t* n, int count, int* out);
  // And in AVX2's four 64-bit lanes, on the x86-64 processors that have it (HasFourLanes).
  void RandomIntsFourLanes(const uint64_t* n, int count, int* out);
  static bool HasFourLanes() {
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
#else
    return false;
#endif
  }
  // Four shuffles of the places 1..n side by side (n at most 15), in AVX2's lanes: each
  // order starts with place k holding k, then for i = 1..n the places of two draws
  // RandomInt(n) swap, shuffle j taking the 2n draws after shuffle j - 1's. Order j comes
  // back in words[j], place k's entry in nibble k, and the source moves on by 8n draws.
  // False, with nothing drawn, where the processor lacks the lanes or a draw needs the
  // floating-point form: the caller then draws them one call at a time. The same is
  // DrawFourShuffles (core/four_shuffles.h), for callers that inline it.
  bool FourShuffles(int n, uint64_t* words);
  // Advances the sequence as if Rnd had been called `draws` times.
  void Skip(uint64_t draws) { draws_ += draws; }
  // Number of draws made since the seed.
  uint64_t DrawsMade() const { return draws_; }

  // The floating-point form of RandomInt, and its integer shortcut without the fallback,
  // for the test that proves them equal wherever the shortcut is taken.
  static int RandomIntFromBits(uint64_t bits53, int n) {
    return static_cast<int>(static_cast<double>(bits53) * 0x1.0p-53 * n + 1);
  }
  static bool ShortcutApplies(uint64_t bits53, int n) {
    const uint64_t fraction = (bits53 * static_cast<uint64_t>(n)) & kFractionMask;
    return fraction >= kNearWhole && fraction <= kFractionMask - kNearWhole;
  }
  static int ShortcutFromBits(uint64_t bits53, int n) {
    return static_cast<int>((bits53 * static_cast<uint64_t>(n)) >> 53) + 1;
  }
  // The bits of the draw after `draws` draws, and the counter they are mixed from.
  uint64_t BitsAt(uint64_t draws) const { return Mix(CounterAt(draws)); }
  uint64_t CounterAt(uint64_t draws) const { return seed_ + draws * kGamma; }
  // The counter's step from one draw to the next.
  static constexpr uint64_t kGamma = 0x9E3779B97F4A7C15ULL;

  friend bool operator==(const RandomSource&, const RandomSource&) = default;

 private:
  static constexpr uint64_t kFractionMask = (uint64_t{1} << 53) - 1;
  // For n below 16, Rnd() * n + 1 is rounded twice in floating point, together by at
  // most 2^5 units of 2^-53. A product farther than 2^10 units from a whole number keeps
  // its whole part through both roundings, so the integer product gives it; nearer, the
  // floating-point form decides.
  static constexpr uint64_t kNearWhole = uint64_t{1} << 10;

  static constexpr uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  uint64_t NextBits() { return Mix(seed_ + ++draws_ * kGamma); }

  uint64_t seed_ = kDefaultSeed;
  uint64_t draws_ = 0;
};

// The game's source.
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
// The game's source as a value, and putting a value back in its place.
RandomSource GameRandomSource();
void SetGameRandomSource(const RandomSource& source);

}  // namespace velmoran
