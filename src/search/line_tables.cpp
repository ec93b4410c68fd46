#include "search/line_tables.h"

#include <array>
#include <mutex>

namespace velmoran::line_tables {
namespace {

constexpr int kLengths = 10;  // lines of 1..9 squares, indexed by length
constexpr int kTables = 1 + kLengths * kLengths;
constexpr int kPadding = 64;

struct Tables {
  alignas(64) std::array<uint8_t, kTables * kLineStates + kPadding> cells{};
  std::array<std::once_flag, kTables> built;
};

Tables& All() {
  static Tables tables;
  return tables;
}

// Square j (1-based) of a line's state: 0 empty, 1 another piece or a wall, 2 BLACK's.
int Digit(int index, int j) {
  for (int i = 1; i < j; ++i) index /= 3;
  return index % 3;
}

// BLACK pieces that reach the empty throne along the line: the nearest piece on each side.
int ReachingThrone(int index, int length, int throne_at) {
  if (Digit(index, throne_at) != 0) return 0;
  int n = 0;
  for (int j = throne_at - 1; j >= 1; --j) {
    if (const int d = Digit(index, j); d != 0) {
      n += d == 2;
      break;
    }
  }
  // Squares past the line's end read as walls.
  for (int j = throne_at + 1; j <= length; ++j) {
    if (const int d = Digit(index, j); d != 0) {
      n += d == 2;
      break;
    }
  }
  return n;
}

}  // namespace

const uint8_t* Base() {
  Tables& t = All();
  std::call_once(t.built[0], [&t] {
    for (int i = 0; i < kLineStates; ++i) t.cells[i] = kLineMoves[i];
  });
  return t.cells.data();
}

int32_t ThroneLineOffset(int length, int throne_at) {
  if (length < 1 || length > 9 || throne_at < 1 || throne_at > length) return 0;
  Tables& t = All();
  const int table = 1 + length * kLengths + throne_at;
  const int32_t offset = table * kLineStates;
  std::call_once(t.built[table], [&] {
    for (int i = 0; i < kLineStates; ++i) {
      t.cells[offset + i] =
          static_cast<uint8_t>(kLineMoves[i] - ReachingThrone(i, length, throne_at));
    }
  });
  return offset;
}

}  // namespace velmoran::line_tables
