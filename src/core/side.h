#pragma once
// The two sides, and arrays kept per side.
#include <array>
#include <cstddef>
#include <cstdint>

namespace velmoran {

// The numbers are the ones the game-state record and the files keep.
enum class Side : int16_t { WHITE = 1, BLACK = 2 };

inline constexpr std::array<Side, 2> BOTH_SIDES{Side::WHITE, Side::BLACK};

constexpr Side Opponent(Side side) {
  return side == Side::WHITE ? Side::BLACK : Side::WHITE;
}

// The side's number as the record and the files keep it (1 WHITE, 2 BLACK).
constexpr int SideNumber(Side side) {
  return static_cast<int>(side);
}

// The side a kept number names: 2 is BLACK, anything else WHITE (a damaged file or an unset
// record still yields a side to play).
constexpr Side SideOfNumber(int number) {
  return number == SideNumber(Side::BLACK) ? Side::BLACK : Side::WHITE;
}

// One value per side, laid out as the record keeps it: slot 1 WHITE, slot 2 BLACK, and slot 0
// free for a third count (the tally's ties) so that the three stay one plain array.
template <class T>
struct BySide {
  std::array<T, 3> slots{};

  constexpr T& operator[](Side side) { return slots[static_cast<std::size_t>(side)]; }
  constexpr const T& operator[](Side side) const {
    return slots[static_cast<std::size_t>(side)];
  }
  friend constexpr bool operator==(const BySide&, const BySide&) = default;
};

// The games won by each side, and the ties in slot 0.
struct WinTally : BySide<int16_t> {
  constexpr int16_t& Ties() { return slots[0]; }
  constexpr int16_t Ties() const { return slots[0]; }
};

}  // namespace velmoran
