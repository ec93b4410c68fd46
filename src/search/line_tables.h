#pragma once
// The move-count tables of a line, both sides' counts in one entry.
//
// A line's joint index holds a digit a square (3^(j - 1) for square j): 0 empty, 1 a
// piece of WHITE, 2 a piece of BLACK. Squares no piece ever enters or leaves (the walls
// past a short line's end, BLOCKED squares) keep digit 0 and are the table's own: each
// set of them has a table. An entry holds WHITE's moves along the line in its low byte
// and BLACK's in its high byte, less, on the throne's row and column, BLACK's stops on
// the empty throne; so one read gives both sides' counts, and two entries added give two
// lines' counts without a carry (no count reaches 128).
//
// The older tables beside them count one side an entry (the line's index with the side's
// pieces as digit 2, every other piece or wall 1) and lie in one array, so that a line's
// table is an offset from its start: the offset of the plain table is 0.
#include <cstdint>

#include "core/board.h"
#include "rules/line_moves.h"

namespace velmoran::line_tables {

// The digit of a piece of `side` in a joint index.
constexpr int JointDigit(int side) {
  return side == WHITE ? 1 : 2;
}

// One side's count in a joint entry (or in two entries added).
constexpr int SideMoves(int entry, int side) {
  return side == WHITE ? entry & 0xff : entry >> 8;
}

// How far a joint table reads: past its last entry, zeros as far as a piece's digit added
// on a square already taken can carry (vector lanes read every line, landing or not).
inline constexpr int kJointReadable = kLineStates + 2 * 6561;

// The joint table of a line whose squares `fixed` (bit j - 1 for square j) are walls or
// BLOCKED, with the throne on square `throne_at` (1..9; 0 when it is not on the line).
// Built on first use, shared by every thread, never freed.
const uint16_t* JointTable(uint32_t fixed, int throne_at);

// The array's start; a few bytes past the last table are readable (and 0), so that a
// vector lane may load four bytes where it wants one.
const uint8_t* Base();

// The offset of the table for BLACK on a line of `length` squares whose square `throne_at`
// (1..length) is the throne; 0 when the throne is not on the line.
int32_t ThroneLineOffset(int length, int throne_at);

}  // namespace velmoran::line_tables
