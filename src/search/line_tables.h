#pragma once
// The move-count table of a line, and beside it, for each line length and throne square,
// the same table less the moves of BLACK's pieces that would stop on the empty throne.
// With the second one read for BLACK's pieces on the throne's row and column, a side's
// mobility is one lookup per line again, the throne included.
//
// All tables lie in one array, so that a line's table is an offset from its start: the
// offset of the plain table is 0.
#include <cstdint>

#include "rules/line_moves.h"

namespace velmoran::line_tables {

// The array's start; a few bytes past the last table are readable (and 0), so that a
// vector lane may load four bytes where it wants one.
const uint8_t* Base();

// The offset of the table for BLACK on a line of `length` squares whose square `throne_at`
// (1..length) is the throne; 0 when the throne is not on the line.
int32_t ThroneLineOffset(int length, int throne_at);

}  // namespace velmoran::line_tables
