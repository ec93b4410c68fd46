#include "search/line_tables.h"

#include <array>
#include <atomic>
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

// Every set of fixed squares of a nine-square line, with each place of the throne.
constexpr int kJointKeys = 512 * 10;

struct JointTables {
  std::mutex building;
  std::array<std::atomic<const uint16_t*>, kJointKeys> made{};
};

// One side's index of the older tables for a joint index: the side's pieces 2, every
// other piece and fixed square 1.
int SideIndex(int joint, uint32_t fixed, int digit) {
  int index = 0;
  for (int j = 0, p = 1; j < 9; ++j, p *= 3, joint /= 3) {
    const int d = joint % 3;
    index += (fixed >> j & 1u) != 0 ? p : d == 0 ? 0 : d == digit ? 2 * p : p;
  }
  return index;
}

const uint16_t* BuildJoint(uint32_t fixed, int throne_at) {
  // Past the last entry readable zeros, as in the older tables.
  auto* table = new uint16_t[kJointReadable + kPadding]();
  for (int joint = 0; joint < kLineStates; ++joint) {
    const int white = kLineMoves[SideIndex(joint, fixed, JointDigit(WHITE))];
    const int black_index = SideIndex(joint, fixed, JointDigit(BLACK));
    int black = kLineMoves[black_index];
    if (throne_at != 0) black -= ReachingThrone(black_index, 9, throne_at);
    table[joint] = static_cast<uint16_t>(white | black << 8);
  }
  return table;
}

}  // namespace

const uint16_t* JointTable(uint32_t fixed, int throne_at) {
  if (throne_at < 0 || throne_at > 9) throne_at = 0;
  // The tables live as long as the program: a search thread may still read one while
  // the program ends.
  static JointTables& all = *new JointTables;
  std::atomic<const uint16_t*>& slot = all.made[(fixed & 511u) * 10 + throne_at];
  if (const uint16_t* table = slot.load(std::memory_order_acquire)) return table;
  const std::lock_guard<std::mutex> lock(all.building);
  if (const uint16_t* table = slot.load(std::memory_order_relaxed)) return table;
  const uint16_t* table = BuildJoint(fixed & 511u, throne_at);
  slot.store(table, std::memory_order_release);
  return table;
}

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
