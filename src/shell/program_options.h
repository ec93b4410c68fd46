#pragma once
// The program's arguments: those starting with "--" are options of their own (--help,
// --version); every other argument is part of the command line whose letters choose the
// mouse, the figures and the display.
#include <optional>
#include <string>
#include <vector>

namespace velmoran {

struct ProgramArguments {
  std::string command_line;        // the other arguments, joined by blanks
  std::optional<int> exit_status;  // set when an option has done everything: exit at once
};

// Prints the help or the version to stdout, an unknown option to stderr (status 2).
ProgramArguments ReadProgramArguments(const std::vector<std::string>& args);

}  // namespace velmoran
