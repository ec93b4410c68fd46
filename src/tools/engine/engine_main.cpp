// velmoran-engine: the rules and the search without the screen, for analysis, tests and
// measurement.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "tools/engine/engine_commands.h"

namespace {

int Usage() {
  std::cerr << "velmoran-engine: usage: velmoran-engine moves [--json] FILE | search FILE --level N"
               " [--seed S] [--json] | bench [--level N] [--twin-to N] [--json]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  try {
    if (command == "moves") return velmoran::RunMovesCommand(args);
    if (command == "search") return velmoran::RunSearchCommand(args);
    if (command == "bench") return velmoran::RunBenchCommand(args);
  } catch (const std::exception& e) {
    std::cerr << "velmoran-engine: " << command << ": " << e.what() << '\n';
    return 2;
  }
  return Usage();
}
