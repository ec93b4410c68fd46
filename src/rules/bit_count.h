#pragma once
// Line masks (bits 0..9, one per square of a row or column): the count of set bits, from a
// table (the build targets no particular processor, where std::popcount would be a
// library call), and runs of bits.
#include <array>
#include <cstdint>

namespace velmoran {

inline constexpr std::array<uint8_t, 1024> kBitCount = [] {
  std::array<uint8_t, 1024> t{};
  for (int m = 1; m < 1024; ++m) t[m] = static_cast<uint8_t>(t[m >> 1] + (m & 1));
  return t;
}();

constexpr int LineBits(uint32_t mask) {
  return kBitCount[mask & 1023u];
}

// Bits lo..hi of a line mask (empty when hi < lo).
constexpr uint32_t Span(int lo, int hi) {
  if (hi < lo) return 0;
  return ((2u << hi) - 1) & ~((1u << lo) - 1);
}

}  // namespace velmoran
