// The random source as a value, and its integer shortcut for RandomInt: equal to the
// floating-point form wherever it is taken. The shortcut is exact by argument for every
// product farther than its margin from a whole number; these cases walk every whole
// number's neighbourhood, margin included, for every n it serves.
#include "core/random_source.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <utility>

namespace velmoran {
namespace {

constexpr uint64_t kTop = uint64_t{1} << 53;  // draws are 53-bit: 0 .. 2^53 - 1

// The least 53-bit draw whose product with n reaches k whole units.
uint64_t FirstReaching(int k, int n) {
  const unsigned __int128 whole = static_cast<unsigned __int128>(k) * kTop;
  return static_cast<uint64_t>((whole + static_cast<unsigned>(n) - 1) / static_cast<unsigned>(n));
}

TEST(RandomIntShortcut, AgreesWithTheFloatingPointFormAroundEveryWholeNumber) {
  constexpr int64_t kReach = 4096;  // four times the margin on either side
  for (int n = 1; n <= RandomSource::kShortcutMaxN; ++n) {
    SCOPED_TRACE("n = " + std::to_string(n));
    int64_t fell_back = 0;
    for (int k = 0; k <= n; ++k) {
      const int64_t at = static_cast<int64_t>(FirstReaching(k, n));
      for (int64_t d = -kReach; d <= kReach; ++d) {
        const int64_t bits = at + d;
        if (bits < 0 || bits >= static_cast<int64_t>(kTop)) continue;
        const auto b = static_cast<uint64_t>(bits);
        if (!RandomSource::ShortcutApplies(b, n)) {
          ++fell_back;
          continue;
        }
        ASSERT_EQ(RandomSource::ShortcutFromBits(b, n), RandomSource::RandomIntFromBits(b, n))
            << "bits " << b;
      }
    }
    // Near every whole number the floating-point form decides.
    EXPECT_GT(fell_back, 0);
  }
}

TEST(RandomIntShortcut, AgreesWithTheFloatingPointFormOnDrawsAcrossTheRange) {
  std::mt19937_64 sample(20261223);
  for (int n = 1; n <= RandomSource::kShortcutMaxN; ++n) {
    for (int i = 0; i < 200000; ++i) {
      const uint64_t b = sample() >> 11;
      const int expected = RandomSource::RandomIntFromBits(b, n);
      ASSERT_GE(expected, 1);
      ASSERT_LE(expected, n);
      if (RandomSource::ShortcutApplies(b, n)) {
        ASSERT_EQ(RandomSource::ShortcutFromBits(b, n), expected) << "n " << n << " bits " << b;
      }
    }
  }
}

TEST(RandomIntShortcut, RandomIntIsTheFloatingPointFormOfRnd) {
  // The same seed drawn both ways, for the n the game uses and past the shortcut's range.
  for (int n : {1, 2, 3, 4, 7, 9, 10, 15, 16, 100, 1000000}) {
    RandomSource a(77 + static_cast<uint64_t>(n));
    RandomSource b = a;
    for (int i = 0; i < 20000; ++i) {
      const int expected = static_cast<int>(b.Rnd() * n + 1);
      ASSERT_EQ(a.RandomInt(n), expected) << "n " << n << " draw " << i;
    }
  }
}

// The seed whose first draw has the given 64 bits: the mixing function undone step by step
// (each step is a bijection of 64-bit words).
uint64_t SeedForFirstDraw(uint64_t bits) {
  const auto unshift = [](uint64_t x, int s) {
    uint64_t y = x;
    for (int i = 0; i < 64 / s + 1; ++i) y = x ^ (y >> s);
    return y;
  };
  const auto inverse = [](uint64_t c) {
    uint64_t x = c;  // Newton's steps double the correct low bits of c's inverse mod 2^64
    for (int i = 0; i < 6; ++i) x *= 2 - c * x;
    return x;
  };
  uint64_t z = unshift(bits, 31);
  z = unshift(z * inverse(0x94D049BB133111EBULL), 27);
  z = unshift(z * inverse(0xBF58476D1CE4E5B9ULL), 30);
  return z - 0x9E3779B97F4A7C15ULL;
}

TEST(RandomIntShortcut, DrawsNearAWholeNumberTakeTheFloatingPointFormOneByOneAndAtOnce) {
  int near = 0;
  for (int n : {2, 7, 9}) {
    for (int k = 1; k < n; ++k) {
      for (int64_t d : {-2, -1, 0, 1, 2, 3000}) {
        const uint64_t b = static_cast<uint64_t>(static_cast<int64_t>(FirstReaching(k, n)) + d);
        near += RandomSource::ShortcutApplies(b, n) ? 0 : 1;
        const RandomSource start(SeedForFirstDraw(b << 11));
        RandomSource one = start;
        ASSERT_EQ(one.Rnd(), static_cast<double>(b) * 0x1.0p-53) << "the seed was not found";
        one = start;
        const int expected = RandomSource::RandomIntFromBits(b, n);
        EXPECT_EQ(one.RandomInt(n), expected) << "n " << n << " bits " << b;
        // Eight draws at once and one more: the vector step and the tail, by either way
        // and by the one the processor takes.
        uint64_t ns[9];
        for (uint64_t& x : ns) x = static_cast<uint64_t>(n);
        for (int way = 0; way < 4; ++way) {
          if (way == 3 && !RandomSource::HasFourLanes()) continue;
          int at_once[9];
          RandomSource many = start;
          if (way == 0) many.RandomInts(ns, 9, at_once);
          if (way == 1) many.RandomIntsInLanes(ns, 9, at_once);
          if (way == 2) many.RandomIntsOneByOne(ns, 9, at_once);
          if (way == 3) many.RandomIntsFourLanes(ns, 9, at_once);
          RandomSource single = start;
          for (int i = 0; i < 9; ++i) EXPECT_EQ(at_once[i], single.RandomInt(n)) << way << " " << i;
          EXPECT_EQ(at_once[0], expected) << way;
          EXPECT_EQ(many, single) << way;
        }
      }
    }
  }
  EXPECT_GT(near, 0);
}

TEST(RandomIntShortcut, DrawsWhoseTopBitsAloneNearAWholeNumberGiveTheDrawsOneByOne) {
  // The vector ways may read only a draw's top bits: these draws lie within a few units of
  // a whole number in those bits, or just past one in all 53 bits while their top bits
  // fall short of it, and must still give what the draws one by one give.
  constexpr int64_t kTopUnit = int64_t{1} << 21;  // one unit of the top 32 of 53 bits
  for (int n = 2; n <= RandomSource::kShortcutMaxN; ++n) {
    for (int k = 1; k < n; ++k) {
      for (int64_t d :
           {-3 * kTopUnit, -kTopUnit - 5, -kTopUnit, -kTopUnit / 2, -kTopUnit / n, kTopUnit / n,
            kTopUnit / 2, kTopUnit, kTopUnit + 5, 3 * kTopUnit, int64_t{1}, kTopUnit - 1}) {
        const uint64_t b = static_cast<uint64_t>(static_cast<int64_t>(FirstReaching(k, n)) + d);
        const RandomSource start(SeedForFirstDraw(b << 11));
        uint64_t ns[9];
        for (uint64_t& x : ns) x = static_cast<uint64_t>(n);
        RandomSource single = start;
        int expected[9];
        for (int& e : expected) e = single.RandomInt(n);
        for (int way = 0; way < 2; ++way) {
          if (way == 1 && !RandomSource::HasFourLanes()) continue;
          int at_once[9];
          RandomSource many = start;
          if (way == 0) many.RandomInts(ns, 9, at_once);
          if (way == 1) many.RandomIntsFourLanes(ns, 9, at_once);
          for (int i = 0; i < 9; ++i) {
            ASSERT_EQ(at_once[i], expected[i]) << "n " << n << " k " << k << " d " << d;
          }
          EXPECT_EQ(many, single);
        }
      }
    }
  }
}

TEST(RandomIntShortcut, BothWaysOfManyDrawsGiveTheDrawsOneByOne) {
  // Runs of every length a move generation takes and around it, of mixed n.
  RandomSource picker(77);
  for (int run = 0; run < 400; ++run) {
    const int count = 1 + run % 80;
    uint64_t ns[80];
    for (int i = 0; i < count; ++i) ns[i] = static_cast<uint64_t>(picker.RandomInt(15));
    const RandomSource start(picker.RandomInt(1000000) + 1000000ull * static_cast<uint64_t>(run));
    RandomSource single = start;
    int expected[80];
    for (int i = 0; i < count; ++i) expected[i] = single.RandomInt(static_cast<int>(ns[i]));
    for (int way = 0; way < 4; ++way) {
      if (way == 2 && !RandomSource::HasFourLanes()) continue;
      RandomSource many = start;
      int got[80];
      if (way == 0) many.RandomIntsInLanes(ns, count, got);
      if (way == 1) many.RandomIntsOneByOne(ns, count, got);
      if (way == 2) many.RandomIntsFourLanes(ns, count, got);
      if (way == 3) many.RandomInts(ns, count, got);
      for (int i = 0; i < count; ++i)
        ASSERT_EQ(got[i], expected[i]) << way << " " << run << " " << i;
      ASSERT_EQ(many, single);
    }
  }
}

// Four shuffles of 1..n one after the other, drawn one by one: place k's entry in nibble k.
std::array<uint64_t, 4> ShufflesOneByOne(RandomSource& source, int n) {
  std::array<uint64_t, 4> words{};
  for (uint64_t& word : words) {
    int order[16];
    for (int k = 1; k <= n; ++k) order[k] = k;
    for (int i = 0; i < n; ++i) {
      const int a = source.RandomInt(n);
      const int b = source.RandomInt(n);
      std::swap(order[a], order[b]);
    }
    for (int k = 1; k <= n; ++k) word |= static_cast<uint64_t>(order[k]) << (4 * k);
  }
  return words;
}

TEST(FourShuffles, GiveTheShufflesDrawnOneByOneOrDrawNothing) {
  RandomSource picker(91);
  int taken = 0;
  for (int run = 0; run < 3000; ++run) {
    const int n = 1 + run % RandomSource::kShortcutMaxN;
    RandomSource start(picker.RandomInt(1000000) + 7919ull * static_cast<uint64_t>(run));
    start.Skip(static_cast<uint64_t>(picker.RandomInt(500)));
    RandomSource single = start;
    const std::array<uint64_t, 4> expected = ShufflesOneByOne(single, n);
    RandomSource at_once = start;
    uint64_t words[4] = {};
    if (at_once.FourShuffles(n, words)) {
      ++taken;
      for (int j = 0; j < 4; ++j) ASSERT_EQ(words[j], expected[j]) << "n " << n << " run " << run;
      ASSERT_EQ(at_once, single);
    } else {
      ASSERT_EQ(at_once, start) << "a refused call draws nothing";
    }
  }
  if (RandomSource::HasFourLanes()) {
    EXPECT_GT(taken, 2900);
  }
}

TEST(FourShuffles, ADrawNearAWholeNumberIsLeftToTheDrawsOneByOne) {
  // The first draw of the first shuffle, then the first of the last, near a whole number
  // in all its bits or in its top bits alone: the call either gives the shuffles drawn one
  // by one or draws nothing.
  constexpr int64_t kTopUnit = int64_t{1} << 21;
  int refused = 0;
  for (int n : {2, 7, 9, 15}) {
    for (int k = 1; k < n; ++k) {
      for (int64_t d :
           {int64_t{-1}, int64_t{0}, int64_t{1}, int64_t{3000}, -kTopUnit / n, kTopUnit - 1}) {
        for (const uint64_t before : {uint64_t{0}, 6 * static_cast<uint64_t>(n)}) {
          const uint64_t b = static_cast<uint64_t>(static_cast<int64_t>(FirstReaching(k, n)) + d);
          // The crafted draw comes `before` draws into the shuffles.
          RandomSource from(SeedForFirstDraw(b << 11) - before * 0x9E3779B97F4A7C15ULL);
          from.Skip(before);
          RandomSource single = from;
          const std::array<uint64_t, 4> expected = ShufflesOneByOne(single, n);
          RandomSource at_once = from;
          uint64_t words[4] = {};
          if (at_once.FourShuffles(n, words)) {
            for (int j = 0; j < 4; ++j)
              ASSERT_EQ(words[j], expected[j]) << n << " " << k << " " << d;
            ASSERT_EQ(at_once, single);
          } else {
            ++refused;
            ASSERT_EQ(at_once, from);
          }
        }
      }
    }
  }
  EXPECT_GT(refused, 0);
}

TEST(FourShuffles, ADrawWhoseLowBitsCarryPastTheMarginOfItsHighHalfIsLeftToTheDrawsOneByOne) {
  // The lanes scale h, the high half of the draw's last product before its final
  // xor-shift; the draw's top 32 bits are h + 1 where h is even and at least 2^31, and
  // its 21 bits below them add almost one more unit. So a product h * n a little more
  // than 16 units of 2^-32 below a whole number belongs to a draw that reaches it.
  int traps = 0;
  for (const int n : {9, 15}) {
    const uint64_t inverse = [n] {
      uint64_t x = static_cast<uint64_t>(n);  // Newton's steps, as for the seeds
      for (int i = 0; i < 6; ++i) x *= 2 - static_cast<uint64_t>(n) * x;
      return x & 0xFFFFFFFFu;
    }();
    for (uint64_t below = 17; below <= 31; ++below) {
      const uint64_t h = ((uint64_t{1} << 32) - below) * inverse & 0xFFFFFFFFu;
      if (h < (uint64_t{1} << 31) || h % 2 != 0) continue;
      const uint64_t draw = ((h ^ 1) << 32) | 0xFFFFFFFFu;
      const int whole = static_cast<int>((h * static_cast<uint64_t>(n)) >> 32) + 1;
      if (RandomSource::RandomIntFromBits(draw >> 11, n) == whole) continue;
      ++traps;
      const RandomSource from(SeedForFirstDraw(draw));
      ASSERT_EQ(from.BitsAt(1), draw) << "the seed was not found";
      RandomSource single = from;
      const std::array<uint64_t, 4> expected = ShufflesOneByOne(single, n);
      RandomSource at_once = from;
      uint64_t words[4] = {};
      if (at_once.FourShuffles(n, words)) {
        for (int j = 0; j < 4; ++j) ASSERT_EQ(words[j], expected[j]) << n << " " << below;
        ASSERT_EQ(at_once, single);
      } else {
        ASSERT_EQ(at_once, from);
      }
    }
  }
  EXPECT_GT(traps, 0) << "no draw of the kind was made";
}

TEST(RandomSourceValue, ACopyGoesOnExactlyAsTheOriginalWould) {
  RandomSource original(12345);
  for (int i = 0; i < 10; ++i) original.Rnd();
  RandomSource copy = original;
  EXPECT_EQ(copy, original);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(copy.RandomInt(9), original.RandomInt(9));
  // A draw taken by its number, then skipped, is the draw RandomInt makes.
  const int ahead = copy.RandomIntAt(copy.DrawsMade() + 3, 9);
  copy.Skip(2);
  EXPECT_EQ(copy.RandomInt(9), ahead);
  EXPECT_EQ(copy.DrawsMade(), original.DrawsMade() + 3);
}

TEST(RandomSourceValue, TheGameTakesASearchsPositionBack) {
  SeedRandom(99);
  RandomSource taken = GameRandomSource();
  const double first = Rnd();
  SetGameRandomSource(taken);
  EXPECT_EQ(Rnd(), first);
  taken.Skip(40);
  SetGameRandomSource(taken);
  EXPECT_EQ(RandomDrawsMade(), 40u);
  ResetRandomSource();
  EXPECT_EQ(GameRandomSource(), RandomSource());
}

}  // namespace
}  // namespace velmoran
