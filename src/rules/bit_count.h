#pragma once
// Set bits of a line mask (bits 0..9), from a table: the build targets no particular
// processor, where std::popcount would be a library call.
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

}  // namespace velmoran
