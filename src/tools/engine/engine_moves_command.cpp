// velmoran-engine moves [--json] FILE: both sides' move counts and scores, then every
// legal move of the side to move, sorted.
#include <iostream>
#include <vector>

#include "core/game_state.h"
#include "core/random_source.h"
#include "play/side_figures.h"
#include "rules/algebraic_notation.h"
#include "search/evaluation.h"
#include "tools/engine/command_line.h"
#include "tools/engine/engine_commands.h"
#include "tools/engine/game_session.h"
#include "tools/engine/view_orientation.h"

namespace velmoran {
namespace {

const char* SideName(Side side) {
  return side == Side::WHITE ? "WHITE" : "BLACK";
}

// Keeps the order in which LegalMoves gives the moves; the coordinates and the view's rows affect
// only the notation.
std::vector<std::string> SortedMoves(Coords coords) {
  std::vector<std::string> out;
  for (const MoveRecord& m : LegalMoves()) out.push_back(MoveNotation(m, coords, ViewScreenRows()));
  return out;
}

// Reads the figures from Game; RunMovesCommand calls ComputeSideFigures first so that they belong
// to this position.
void PrintText(const std::vector<std::string>& moves) {
  for (Side side : BOTH_SIDES)
    std::cout << SideName(side) << " moves " << Game.Mobility[side] << " score "
              << Game.SideScore[side] << " figure " << SideScoreFigure(SideNumber(side)) << '\n';
  std::cout << SideName(SideOfNumber(Game.SideToMove)) << " to move\n";
  for (const std::string& m : moves) std::cout << m << '\n';
}

// Writes one line of JSON by hand. Side names are upper case as the value of side_to_move but
// lower case as keys.
void PrintJson(const std::vector<std::string>& moves) {
  std::cout << "{\"rows\":" << Game.Rows << ",\"cols\":" << Game.Cols
            << ",\"king_assists\":" << (Game.KingAssists ? "true" : "false")
            << ",\"side_to_move\":\"" << SideName(SideOfNumber(Game.SideToMove)) << '"';
  for (Side side : BOTH_SIDES)
    std::cout << ",\"" << (side == Side::WHITE ? "white" : "black")
              << "\":{\"moves\":" << Game.Mobility[side] << ",\"score\":" << Game.SideScore[side]
              << ",\"figure\":" << SideScoreFigure(SideNumber(side)) << '}';
  std::cout << ",\"legal_moves\":[";
  // The comma goes before each move but the first, so an empty list gives [] and a single move has
  // no comma.
  for (size_t i = 0; i < moves.size(); ++i) std::cout << (i ? ",\"" : "\"") << moves[i] << '"';
  std::cout << "]}\n";
}

// The velmoran:: prefix is needed: inside this unnamed namespace the plain name finds only this
// two-argument function.
int Fail(const std::string& where, const std::string& what) {
  return velmoran::Fail(where + ": " + what);
}

}  // namespace

int RunMovesCommand(const std::vector<std::string>& args) {
  CommandArgs parsed =
      ReadCommandArgs(args, {"--initial", "--json"},
                      {"--coords", "--king-assists", "--home-row", "--game", "--move"});
  const Coords coords = parsed.CoordsOption(Coords::Algebraic);
  // An option error is put down to the file when one was given, otherwise to the command.
  if (!parsed.error.empty())
    return Fail(parsed.positional.empty() ? "moves" : parsed.positional.front(), parsed.error);
  // A file together with --initial passes this test and is refused in SetUpPosition.
  if (parsed.positional.size() > 1 || (parsed.positional.empty() && !parsed.Has("--initial")))
    return Fail("moves", "usage: velmoran-engine moves [--json] FILE|--initial");
  if (const std::string problem = SetUpPosition(parsed, "moves"); !problem.empty())
    return velmoran::Fail(problem);
  // A fixed seed makes any random draws in the steps below repeat from run to run.
  SeedRandom(1);
  ComputeSideFigures();
  const std::vector<std::string> moves = SortedMoves(coords);
  parsed.Has("--json") ? PrintJson(moves) : PrintText(moves);
  return 0;
}

}  // namespace velmoran
