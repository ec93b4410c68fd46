#pragma once
// Where the lines of a shuffled order stand in it, read for a whole set of lines at once.
#include <cstdint>

namespace velmoran::search_parts {

// For one shuffled order: the positions (bit k - 1 for position k) of any set of lines
// 1..9, looked up in two halves, so that a piece's lines come out in the shuffled order by
// walking bits.
struct OrderMap {
  // Four 16-bit entries a word: low entries for lines 1..5, high ones for lines 6..9.
  uint64_t low[8] = {};
  uint64_t high[4] = {};

  // From the order held in a word (line order[k] in nibble k): the inverse, in which
  // nibble i holds the position of line i.
  [[gnu::always_inline]] void Build(uint64_t order_word, int n) {
    uint64_t place = 0;
    // Unrolled, the line at each position is read with a fixed shift.
#pragma GCC unroll 16
    for (int k = 1; k <= n; ++k) {
      place |= static_cast<uint64_t>(k) << (4 * ((order_word >> (4 * k)) & 15u));
    }
    // The bit of line i's position; a line past the board's end has none.
    const auto bit_of = [place](int line) {
      return (uint64_t{1} << ((place >> (4 * line)) & 15u)) >> 1;
    };
    constexpr uint64_t kEvery = 0x0001000100010001ULL;  // one copy in each entry
    // Doubling: the entries with bit b set are those without it plus that line's bit; the
    // first two lines fill one word, each further one doubles the words.
    const uint64_t b1 = bit_of(1), b2 = bit_of(2);
    const uint64_t l0 = (b1 << 16) | (b2 << 32) | ((b1 | b2) << 48);
    const uint64_t l1 = l0 | bit_of(3) * kEvery;
    const uint64_t b4 = bit_of(4) * kEvery;
    const uint64_t l2 = l0 | b4;
    const uint64_t l3 = l1 | b4;
    const uint64_t b5 = bit_of(5) * kEvery;
    low[0] = l0;
    low[1] = l1;
    low[2] = l2;
    low[3] = l3;
    low[4] = l0 | b5;
    low[5] = l1 | b5;
    low[6] = l2 | b5;
    low[7] = l3 | b5;
    const uint64_t b6 = bit_of(6), b7 = bit_of(7);
    const uint64_t h0 = (b6 << 16) | (b7 << 32) | ((b6 | b7) << 48);
    const uint64_t h1 = h0 | bit_of(8) * kEvery;
    const uint64_t b9 = bit_of(9) * kEvery;
    high[0] = h0;
    high[1] = h1;
    high[2] = h0 | b9;
    high[3] = h1 | b9;
  }
  // `lines` has bit i for line i.
  uint32_t Positions(uint32_t lines) const {
    const uint32_t l = (lines >> 1) & 31u;
    const uint32_t h = (lines >> 6) & 15u;
    return static_cast<uint32_t>((low[l >> 2] >> (16 * (l & 3u))) & 0xFFFFu) |
           static_cast<uint32_t>((high[h >> 2] >> (16 * (h & 3u))) & 0xFFFFu);
  }
};

}  // namespace velmoran::search_parts
