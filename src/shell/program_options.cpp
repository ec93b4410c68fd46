/*
 * Sorts the arguments into letters for the game and options that end the run. The arguments are
 * read in order, and the first one starting with "--" sets the exit status and stops the reading,
 * so nothing after it is looked at.
 */
#include "shell/program_options.h"

#include <iostream>

namespace velmoran {
namespace {

constexpr const char* kHelp =
    "usage: velmoran [LETTERS...] | --help | --version\n"
    "\n"
    "Velmoran, a tafl game on a 9 x 9 board for an 80 x 25 terminal: WHITE's king\n"
    "escapes to an edge, BLACK captures it. Letters anywhere in the arguments, in either\n"
    "case:\n"
    "  D  no mouse\n"
    "  A  the other monochrome figure for WHITE's men\n"
    "  M  monochrome display\n"
    "  C  colour display\n"
    "  S  sound off\n"
    "\n"
    "The game keeps VELMORAN.SET, VELMORAN.SCR, VELMORAN.TMP with VELMORAN.MOV (a game\n"
    "left unfinished and its moves) and VELMORAN.REC (the record of every game that ended)\n"
    "in the current directory and shows the instructions VELMORAN.DOC (F5) from there,\n"
    "from beside its program, or from the installed share/velmoran. velmoran-engine is the\n"
    "tool for analysis, other programs, matches and the records (velmoran-engine --help).\n";

}  // namespace

ProgramArguments ReadProgramArguments(const std::vector<std::string>& args) {
  ProgramArguments out;
  for (const std::string& a : args) {
    // Matches only at the very start: "-D" and "A--help" count as letters, while a bare "--" is an
    // unknown option.
    if (a.rfind("--", 0) != 0) {
      if (!out.command_line.empty()) out.command_line += ' ';
      out.command_line += a;
      continue;
    }
    if (a == "--help") {
      std::cout << kHelp;
      out.exit_status = 0;
    } else if (a == "--version") {
      std::cout << "velmoran " << VELMORAN_VERSION << '\n';
      out.exit_status = 0;
    } else {
      // Control characters become question marks in a copy, so that echoing the argument cannot
      // move the cursor or change the terminal's colours.
      std::string shown = a;
      for (char& ch : shown)
        if (static_cast<unsigned char>(ch) < 32 || ch == 127) ch = '?';
      std::cerr << "velmoran: unknown option " << shown << " (try velmoran --help)\n";
      out.exit_status = 2;
    }
    return out;
  }
  return out;
}

}  // namespace velmoran
