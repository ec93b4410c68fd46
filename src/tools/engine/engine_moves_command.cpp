// velmoran-engine moves [--json] FILE: both sides' move counts and scores, then every
// legal move of the side to move, sorted.
#include <algorithm>
#include <iostream>
#include <sstream>
#include <tuple>
#include <vector>

#include "core/game_state.h"
#include "core/random_source.h"
#include "player/evaluation.h"
#include "rules/move_generation.h"
#include "tools/engine/engine_commands.h"

namespace velmoran {
namespace {

const char* SideName(int side) {
  return side == WHITE ? "WHITE" : "BLACK";
}

std::string MoveCoordinates(const MoveRecord& m) {
  std::ostringstream out;
  out << m.FromRow << ',' << m.FromCol << "->" << m.ToRow << ',' << m.ToCol;
  return out.str();
}

std::vector<std::string> SortedMoves() {
  PrepareLevelOne();
  GenerateMoves(1);
  std::vector<MoveRecord> moves(Game.MoveList[1].begin() + 1,
                                Game.MoveList[1].begin() + 1 + Game.MoveCount(1));
  auto key = [](const MoveRecord& m) { return std::tuple(m.FromRow, m.FromCol, m.ToRow, m.ToCol); };
  std::sort(moves.begin(), moves.end(),
            [&](const MoveRecord& a, const MoveRecord& b) { return key(a) < key(b); });
  std::vector<std::string> out;
  for (const MoveRecord& m : moves) out.push_back(MoveCoordinates(m));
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

// One line on stderr; bytes that a terminal would act on are shown as '?'.
int Fail(const std::string& where, const std::string& what) {
  std::string line = "velmoran-engine: " + where + ": " + what;
  for (char& ch : line)
    if (static_cast<unsigned char>(ch) < 32 || ch == 127) ch = '?';
  std::cerr << line << '\n';
  return 2;
}

}  // namespace

int RunMovesCommand(const std::vector<std::string>& args) {
  bool json = false;
  std::vector<std::string> files;
  std::string unknown;
  for (const std::string& a : args) {
    if (a == "--json") {
      json = true;
    } else if (a.size() > 1 && a[0] == '-') {
      if (unknown.empty()) unknown = a;
    } else {
      files.push_back(a);
    }
  }
  if (!unknown.empty())
    return Fail(files.empty() ? "moves" : files.front(), "unknown option " + unknown);
  if (files.size() != 1) return Fail("moves", "usage: velmoran-engine moves [--json] FILE");
  std::string error;
  if (!LoadPositionFile(files.front(), error)) return Fail(files.front(), error);
  SeedRandom(1);
  ComputeSideFigures();
  const std::vector<std::string> moves = SortedMoves();
  json ? PrintJson(moves) : PrintText(moves);
  return 0;
}

}  // namespace velmoran
