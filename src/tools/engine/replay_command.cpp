// velmoran-engine replay RECORD: the recorded game step by step, each move followed by
// the position it leaves, and the result the rules give at the end.
#include <iostream>
#include <optional>
#include <string>

#include "tools/engine/board_diagram.h"
#include "tools/engine/command_line.h"
#include "tools/engine/game_record.h"
#include "tools/engine/game_session.h"
#include "tools/engine/tool_commands.h"
#include "tools/engine/tool_files.h"

namespace velmoran {

int RunReplayCommand(const std::vector<std::string>& args) {
  CommandArgs parsed = ReadCommandArgs(args, {}, {"--coords"});
  const Coords coords = parsed.CoordsOption(Coords::Algebraic);
  if (parsed.error.empty() && parsed.positional.size() != 1)
    parsed.error = "usage: velmoran-engine replay RECORD [--coords board|algebraic]";
  if (!parsed.error.empty()) return Fail("replay: " + parsed.error);
  const std::string& path = parsed.positional.front();
  std::string error;
  const std::optional<std::string> text = ReadToolFile(path, error);
  if (!text) return Fail(path + ": " + error);
  const GameRecordRead read = ReadGameRecord(*text);
  if (!read.ok) return Fail(path + ": " + read.error);

  for (const auto& [name, value] : read.record.tags) std::cout << name << ": " << value << '\n';
  StartNewGame(read.record.KingAssists());
  std::cout << '\n' << BoardDiagram(coords);
  int played = 0;
  for (const MoveRecord& move : read.record.moves) {
    const std::string number = std::to_string(played / 2 + 1) + (played % 2 ? "... " : ". ");
    if (CurrentOutcome().Over())
      return Fail(path + ": move " + number + MoveNotation(move, coords) +
                  " comes after the end of the game");
    if (!IsLegalGameMove(move))
      return Fail(path + ": move " + number + MoveNotation(move, coords) + " is not legal");
    PlayGameMove(move);
    ++played;
    std::cout << '\n' << number << MoveNotation(move, coords) << '\n' << BoardDiagram(coords);
  }
  return 0;
}

}  // namespace velmoran
