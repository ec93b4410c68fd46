#include "play/working_levels.h"

#include "core/game_state.h"
#include "core/random_source.h"
#include "play/game_position.h"
#include "rules/move_generation.h"

namespace velmoran {

fast_board::Rules GameRules() {
  return fast_board::MakeRules(Game.Rows, Game.Cols, Game.ThroneRow, Game.ThroneCol,
                               Game.KingAssists != 0);
}

fast_board::Board LevelBoard(int level) {
  return BoardOfCells(Game.BoardStack[level], GameRules());
}

void GenerateMoves(int level) {
  RandomSource random = GameRandomSource();
  GenerateMoves(LevelBoard(level), GameRules(), Game.LevelSide[level], random,
                Game.MoveList[level]);
  SetGameRandomSource(random);
}

int CountLegalMoves(int level, int side) {
  RandomSource random = GameRandomSource();
  const int count = CountLegalMoves(LevelBoard(level), GameRules(), side, random);
  SetGameRandomSource(random);
  return count;
}

bool IsLegalMove(int level, int side, int fr, int fc, int tr, int tc) {
  return fast_board::IsLegalMove(LevelBoard(level), GameRules(), side, fr, fc, tr, tc);
}

void MakeMove(int level, int side, int fr, int fc, int tr, int tc) {
  PlayOnCells(Game.BoardStack[level], GameRules(), side, fr, fc, tr, tc);
}

uint64_t Perft(int depth) {
  LoadGamePosition();
  RandomSource random = GameRandomSource();
  const uint64_t total = Perft(LevelBoard(0), GameRules(), Game.SideToMove, random, depth);
  SetGameRandomSource(random);
  return total;
}

std::vector<PerftBranch> PerftDivide(int depth,
                                     const std::function<void(size_t, size_t)>& counted) {
  LoadGamePosition();
  RandomSource random = GameRandomSource();
  auto branches = PerftDivide(LevelBoard(0), GameRules(), Game.SideToMove, random, depth, counted);
  SetGameRandomSource(random);
  return branches;
}

}  // namespace velmoran
