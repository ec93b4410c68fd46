// velmoran-engine moves [--json] FILE: both sides' move counts and scores, then every
// legal move of the side to move, sorted.
#include <iostream>
#include <vector>

#include "core/game_state.h"
#include "core/random_source.h"
#include "player/evaluation.h"
#include "rules/algebraic_notation.h"
#include "tools/engine/command_line.h"
#include "tools/engine/engine_commands.h"
#include "tools/engine/game_session.h"

namespace velmoran {
namespace {

const char* SideName(int side) {
  return side == WHITE ? "WHITE" : "BLACK";
}

std::vector<std::string> SortedMoves(Coords coords) {
  std::vector<std::string> out;
  for (const MoveRecord& m : LegalMoves()) out.push_back(MoveNotation(m, coords));
  return out;
}

void PrintText(const std::vector<std::string>& moves) {
  for (int side = WHITE; side <= BLACK; ++side)
    std::cout << SideName(side) << " moves " << Game.Mobility[side] << " score "
              << Game.SideScore[side] << " figure " << SideScoreFigure(side) << '\n';
  std::cout << SideName(Game.SideToMove) << " to move\n";
  for (const std::string& m : moves) std::cout << m << '\n';
}

void PrintJson(const std::vector<std::string>& moves) {
  std::cout << "{\"rows\":" << Game.Rows << ",\"cols\":" << Game.Cols
            << ",\"king_assists\":" << (Game.KingAssists ? "true" : "false")
            << ",\"side_to_move\":\"" << SideName(Game.SideToMove) << '"';
  for (int side = WHITE; side <= BLACK; ++side)
    std::cout << ",\"" << (side == WHITE ? "white" : "black")
              << "\":{\"moves\":" << Game.Mobility[side] << ",\"score\":" << Game.SideScore[side]
              << ",\"figure\":" << SideScoreFigure(side) << '}';
  std::cout << ",\"legal_moves\":[";
  for (size_t i = 0; i < moves.size(); ++i) std::cout << (i ? ",\"" : "\"") << moves[i] << '"';
  std::cout << "]}\n";
}

int Fail(const std::string& where, const std::string& what) {
  return velmoran::Fail(where + ": " + what);
}

}  // namespace

int RunMovesCommand(const std::vector<std::string>& args) {
  bool json = false;
  std::vector<std::string> files;
  std::string unknown;
  std::vector<std::string> position_args;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--json") {
      json = true;
    } else if (a == "--initial") {
      position_args.push_back(a);
    } else if (a == "--coords" || a == "--king-assists") {
      // Without its value the option is read below, which says what it needs.
      position_args.push_back(a);
      if (i + 1 < args.size()) position_args.push_back(args[++i]);
    } else if (a.size() > 1 && a[0] == '-') {
      if (unknown.empty()) unknown = a;
    } else {
      files.push_back(a);
    }
  }
  if (!unknown.empty())
    return Fail(files.empty() ? "moves" : files.front(), "unknown option " + unknown);
  position_args.insert(position_args.begin(), files.begin(), files.end());
  CommandArgs parsed =
      ReadCommandArgs(position_args, {"--initial"}, {"--coords", "--king-assists"});
  const Coords coords = parsed.CoordsOption(Coords::Board);
  if (!parsed.error.empty()) return Fail("moves", parsed.error);
  if (files.size() > 1 || (files.empty() && !parsed.Has("--initial")))
    return Fail("moves", "usage: velmoran-engine moves [--json] FILE|--initial");
  if (const std::string problem = SetUpPosition(parsed, "moves"); !problem.empty())
    return velmoran::Fail(problem);
  SeedRandom(1);
  ComputeSideFigures();
  const std::vector<std::string> moves = SortedMoves(coords);
  json ? PrintJson(moves) : PrintText(moves);
  return 0;
}

}  // namespace velmoran
