// velmoran-engine replay RECORD: the recorded game step by step, each move followed by
// the position it leaves, and the result the rules give at the end.
#include <fstream>
#include <iostream>
#include <iterator>

#include "tools/engine/board_diagram.h"
#include "tools/engine/command_line.h"
#include "tools/engine/game_record.h"
#include "tools/engine/game_session.h"
#include "tools/engine/tool_commands.h"

namespace velmoran {
namespace {

constexpr std::streamsize kMaxRecordBytes = 1024 * 1024;

std::string ReadRecordFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be opened for reading";
    return "";
  }
  std::string text(static_cast<size_t>(kMaxRecordBytes) + 1, '\0');
  in.read(text.data(), kMaxRecordBytes + 1);
  if (in.gcount() > kMaxRecordBytes) {
    error = path + ": larger than 1 MiB, not a game record";
    return "";
  }
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

}  // namespace

int RunReplayCommand(const std::vector<std::string>& args) {
  CommandArgs parsed = ReadCommandArgs(args, {}, {"--coords"});
  const Coords coords = parsed.CoordsOption(Coords::Algebraic);
  if (parsed.error.empty() && parsed.positional.size() != 1)
    parsed.error = "usage: velmoran-engine replay RECORD [--coords board|algebraic]";
  if (!parsed.error.empty()) return Fail("replay: " + parsed.error);
  const std::string& path = parsed.positional.front();
  std::string error;
  const std::string text = ReadRecordFile(path, error);
  if (!error.empty()) return Fail(error);
  const GameRecordRead read = ReadGameRecord(text);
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
