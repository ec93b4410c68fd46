#pragma once
// What the terminal is, asked before the terminal library takes it over.
#include <string>

namespace velmoran::real {

// The descriptor the terminal library keeps its modes on: standard output, or standard
// error when the output goes to a file; standard input as the last resort; -1 when none
// of them is a terminal.
int TerminalFd();

// False for a terminal whose description cannot move the cursor (TERM=dumb, a hardcopy
// terminal): the game cannot be drawn on it. An unknown TERM counts as usable, since
// the program then falls back to a terminal every emulator understands. `term` gets
// the name in TERM.
bool CanPlaceCursor(std::string& term);

}  // namespace velmoran::real
