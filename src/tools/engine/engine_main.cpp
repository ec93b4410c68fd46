// velmoran-engine: the rules and the search without the screen, for analysis, other
// programs, tests and measurement.
#include <csignal>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "tools/engine/command_help.h"
#include "tools/engine/command_line.h"
#include "tools/engine/engine_commands.h"
#include "tools/engine/tool_commands.h"

namespace {

using Runner = int (*)(const std::vector<std::string>&);
struct CommandEntry {
  const char* name;
  Runner run;
};

// help, --help and --version are not listed because main deals with them before it searches this
// table.
constexpr CommandEntry kCommands[] = {
    {"moves", velmoran::RunMovesCommand}, {"search", velmoran::RunSearchCommand},
    {"bench", velmoran::RunBenchCommand}, {"show", velmoran::RunShowCommand},
    {"perft", velmoran::RunPerftCommand}, {"protocol", velmoran::RunProtocolCommand},
    {"match", velmoran::RunMatchCommand}, {"replay", velmoran::RunReplayCommand},
};

// Serves both the help command and --help after a command name. Text that was asked for goes to
// standard output with status 0; a wrong request ends through Fail with 2.
int Help(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::cout << velmoran::OverviewHelp();
    return 0;
  }
  if (args.size() > 1) return velmoran::Fail("help takes one command name");
  if (const auto text = velmoran::CommandHelp(args.front())) {
    std::cout << *text;
    return 0;
  }
  return velmoran::Fail("help: no command \"" + args.front() + "\" (try velmoran-engine --help)");
}

}  // namespace

int main(int argc, char** argv) {
  // A write past a file-size limit fails and is reported, as the game's own do, rather
  // than ending the tool halfway through a file.
  std::signal(SIGXFSZ, SIG_IGN);
  // With no command the same overview goes to standard error with status 2, so a script does not
  // take it for a result.
  if (argc < 2) {
    std::cerr << velmoran::OverviewHelp();
    return 2;
  }
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "--help" || command == "-h") return Help({});
  if (command == "--version") {
    std::cout << "velmoran-engine " << VELMORAN_VERSION << '\n';
    return 0;
  }
  if (command == "help") {
    // "help --help" becomes "help help"; otherwise --help would be looked up as a command name and
    // refused.
    const bool own = args.size() == 1 && args.front() == "--help";
    return Help(own ? std::vector<std::string>{"help"} : args);
  }
  for (const CommandEntry& entry : kCommands) {
    if (command != entry.name) continue;
    // --help anywhere after the command wins, even in the place of an option's value, and the
    // command does not run.
    for (const std::string& a : args)
      if (a == "--help") return Help({command});
    // An exception derived from std::exception becomes one error line and status 2, as a wrong
    // argument does; output already written stays.
    try {
      return entry.run(args);
    } catch (const std::exception& e) {
      return velmoran::Fail(command + ": " + e.what());
    }
  }
  return velmoran::Fail("unknown command \"" + command + "\" (try velmoran-engine --help)");
}
