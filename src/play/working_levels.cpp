/*
 * Runs the fast board's rules on the game record's plies. Each call builds the rules afresh from
 * the record, so a changed setting counts from the next call on. Where the rules draw random
 * numbers, they work on a local random source that is stored back afterwards.
 */
#include "play/working_levels.h"

#include "core/game_state.h"
#include "core/random_source.h"
#include "play/game_position.h"
#include "rules/move_generation.h"

namespace velmoran {

fast_board::Rules GameRules() {
  return fast_board::MakeRules(Game.Rows, Game.Cols, Game.ThroneRow, Game.ThroneCol,
                               Game.KingAssists);
}

fast_board::Board PlyBoard(int ply) {
  return BoardOfCells(Game.BoardStack[ply], GameRules());
}

void GenerateMoves(int ply) {
  RandomSource random = GameRandomSource();
  GenerateMoves(PlyBoard(ply), GameRules(), Game.LevelSide[ply], random, Game.MoveList[ply]);
  // Without this the next operation would repeat the draws just used.
  SetGameRandomSource(random);
}

int CountLegalMoves(int ply, int side) {
  RandomSource random = GameRandomSource();
  const int count = CountLegalMoves(PlyBoard(ply), GameRules(), side, random);
  SetGameRandomSource(random);
  return count;
}

bool IsLegalMove(int ply, int side, int fr, int fc, int tr, int tc) {
  return fast_board::IsLegalMove(PlyBoard(ply), GameRules(), side, fr, fc, tr, tc);
}

void MakeMove(int ply, int side, int fr, int fc, int tr, int tc) {
  // Works on the ply's own cells rather than on a PlyBoard copy, so the move stays in the record.
  PlayOnCells(Game.BoardStack[ply], GameRules(), side, fr, fc, tr, tc);
}

uint64_t Perft(int depth) {
  // Overwrites what ply 0 held, before PlyBoard(0) reads it.
  LoadGamePosition();
  RandomSource random = GameRandomSource();
  const uint64_t total =
      Perft(PlyBoard(0), GameRules(), SideOfNumber(Game.SideToMove), random, depth);
  SetGameRandomSource(random);
  return total;
}

std::vector<PerftBranch> PerftDivide(int depth,
                                     const std::function<void(size_t, size_t)>& counted) {
  LoadGamePosition();
  RandomSource random = GameRandomSource();
  auto branches =
      PerftDivide(PlyBoard(0), GameRules(), SideOfNumber(Game.SideToMove), random, depth, counted);
  SetGameRandomSource(random);
  return branches;
}

}  // namespace velmoran
