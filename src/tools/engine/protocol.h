#pragma once
// The line protocol of velmoran-engine, in the style of the Go Text Protocol: one
// command a line in, and for each an answer "= text" or an error "? text", followed by
// a blank line. A command may start with a number, which its answer repeats ("=7 ...").
// Empty lines and text after '#' are ignored; end of input ends the protocol like quit.
#include <istream>
#include <ostream>

#include "rules/algebraic_notation.h"

namespace velmoran {

// Runs the protocol until quit or the end of `in`; returns the exit status (0).
int RunProtocol(std::istream& in, std::ostream& out, Coords coords);

}  // namespace velmoran
