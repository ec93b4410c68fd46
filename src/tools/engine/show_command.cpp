// velmoran-engine show FILE|--initial: the position as a diagram.
#include <iostream>

#include "tools/engine/board_diagram.h"
#include "tools/engine/command_line.h"
#include "tools/engine/tool_commands.h"

namespace velmoran {

int RunShowCommand(const std::vector<std::string>& args) {
  CommandArgs parsed = ReadCommandArgs(
      args, {"--initial"}, {"--coords", "--king-assists", "--home-row", "--game", "--move"});
  const Coords coords = parsed.CoordsOption(Coords::Algebraic);
  if (!parsed.error.empty()) return Fail("show: " + parsed.error);
  // BoardDiagram is given only the coordinate style, so the position has to be in place before it
  // is called. A non-empty string from SetUpPosition ends the command through Fail, with nothing
  // drawn.
  if (const std::string problem = SetUpPosition(parsed, "show"); !problem.empty())
    return Fail(problem);
  std::cout << BoardDiagram(coords);
  return 0;
}

}  // namespace velmoran
