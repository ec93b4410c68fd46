#pragma once
// Moves along one line of up to nine squares, counted by table: each square of the line
// is empty, held by the other side (or a wall), or held by the side to count, and the
// table gives, for every such line, how many empty squares the side's pieces reach.
// A whole side's mobility is then one lookup per row and per column.
#include <array>
#include <cstdint>

namespace velmoran {

inline constexpr int kLineStates = 19683;  // 3^9

// Base-3 digits of a 9-bit mask: bit i becomes 3^i.
inline constexpr std::array<uint16_t, 512> kTernary = [] {
  std::array<uint16_t, 512> t{};
  for (int m = 1; m < 512; ++m) {
    int low = 0;
    while ((m >> low & 1) == 0) ++low;
    int p = 1;
    for (int i = 0; i < low; ++i) p *= 3;
    t[m] = static_cast<uint16_t>(t[m & (m - 1)] + p);
  }
  return t;
}();

// Index: square i is 0 empty, 1 blocked for the side, 2 the side's piece.
inline constexpr std::array<uint8_t, kLineStates> kLineMoves = [] {
  std::array<uint8_t, kLineStates> t{};
  for (int index = 0; index < kLineStates; ++index) {
    int state[9];
    for (int i = 0, x = index; i < 9; ++i, x /= 3) state[i] = x % 3;
    int moves = 0;
    for (int i = 0; i < 9; ++i) {
      if (state[i] != 2) continue;
      for (int j = i - 1; j >= 0 && state[j] == 0; --j) ++moves;
      for (int j = i + 1; j < 9 && state[j] == 0; ++j) ++moves;
    }
    t[index] = static_cast<uint8_t>(moves);
  }
  return t;
}();

// Moves of the pieces `own` (a subset of `occupied`) along a line; both masks hold the
// line's squares in bits 0..8, and squares past the line's end are set in `occupied`.
inline int LineMoves(uint32_t occupied, uint32_t own) {
  return kLineMoves[kTernary[occupied & 511u] + kTernary[own & 511u]];
}

}  // namespace velmoran
