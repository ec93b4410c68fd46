#pragma once
// Where the lines of a shuffled order stand in it, read for a whole set of lines at once.
#include <cstdint>

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace velmoran::search_parts {

// The places (bit k - 1 for place k) of a set of lines (bit i for line i, 1..9) in an order
// held in a word (the line at place k in nibble k, none past the order's end), place by
// place: for the few sets an interior node looks up, where no map is built.
inline uint32_t PositionsInOrder(uint64_t order_word, uint32_t lines) {
  // Bit 0 is no line; a place past the order's end reads it.
  lines &= ~1u;
  uint32_t places = 0;
#pragma GCC unroll 16
  for (int k = 1; k <= 9; ++k) {
    places |= ((lines >> ((order_word >> (4 * k)) & 15u)) & 1u) << (k - 1);
  }
  return places;
}

// For one shuffled order: the places of any set of lines 1..9, so that a piece's lines come
// out in the shuffled order by walking bits. A fixed bit permutation per order: the set's
// bytes are permuted into place order (one byte shuffle), and each place keeps the bit of
// its line in the byte it took.
struct OrderMap {
// Byte shuffles where the compiler offers them for every processor it builds for.
#if (defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)) || defined(__wasm_simd128__)
  using Bytes = uint8_t __attribute__((vector_size(16)));
  // Byte k - 1 for place k: which byte of the set holds its line's bit (byte 4, always 0,
  // for a place past the order's end), and that bit.
  Bytes byte_of = {};
  Bytes bit_of = {};

  // From the order held in a word (line order[k] in nibble k).
  [[gnu::always_inline]] void Build(uint64_t order_word, int n) {
    using Word = uint64_t __attribute__((vector_size(16)));
    // Line L lies in byte L / 8 of the set, as bit L % 8.
    constexpr Bytes kByteOf = {4, 0, 0, 0, 0, 0, 0, 0, 1, 1, 4, 4, 4, 4, 4, 4};
    constexpr Bytes kBitOf = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 1, 1, 1, 1, 1, 1};
    const uint64_t kept = n >= 15 ? order_word : order_word & ((uint64_t{16} << (4 * n)) - 1);
    // Place k's line in nibble k - 1, then in byte k - 1.
    const Word word = {kept >> 4, 0};
    const Bytes packed = reinterpret_cast<Bytes>(word);
    const Bytes low = packed & 15;
    const Bytes high = packed >> 4;
    const Bytes lines =
        __builtin_shufflevector(low, high, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    byte_of = Lookup(kByteOf, lines);
    bit_of = Lookup(kBitOf, lines);
  }
  // `lines` has bit i for line i.
  [[gnu::always_inline]] uint32_t Positions(uint32_t lines) const {
    using Word = uint32_t __attribute__((vector_size(16)));
    const Word word = {lines, 0, 0, 0};
    const Bytes taken = Lookup(reinterpret_cast<Bytes>(word), byte_of) & bit_of;
    return Signs(taken == bit_of);
  }

 private:
  using Mask = signed char __attribute__((vector_size(16)));
  // Byte i of the result is byte index[i] of `table` (every index below 16).
  [[gnu::always_inline]] static Bytes Lookup(Bytes table, Bytes index) {
#if defined(__wasm_simd128__)
    return reinterpret_cast<Bytes>(
        wasm_i8x16_swizzle(reinterpret_cast<v128_t>(table), reinterpret_cast<v128_t>(index)));
#else
    return __builtin_shuffle(table, index);
#endif
  }
  // Bit i for each byte i that is all ones.
  [[gnu::always_inline]] static uint32_t Signs(Mask m) {
#if defined(__wasm_simd128__)
    return wasm_i8x16_bitmask(reinterpret_cast<v128_t>(m));
#else
    using Chars = char __attribute__((vector_size(16)));
    return static_cast<uint32_t>(__builtin_ia32_pmovmskb128(reinterpret_cast<Chars>(m)));
#endif
  }
#else
  uint64_t order = 0;

  void Build(uint64_t order_word, int n) {
    order = n >= 15 ? order_word : order_word & ((uint64_t{16} << (4 * n)) - 1);
  }
  uint32_t Positions(uint32_t lines) const {
    return PositionsInOrder(order, lines);
  }
#endif
};

}  // namespace velmoran::search_parts
