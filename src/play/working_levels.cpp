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
  const Position& p = Game.BoardStack[level];
  fast_board::Board board = fast_board::FromPosition(p, GameRules());
  // The header's king square, as the level reads it (with two kings on the board, the one
  // that moved last, not the last in scan order).
  if (board.king_row_at != p[0][KING_ROW] || board.king_col_at != p[0][KING_COL]) {
    board.king_row_at = p[0][KING_ROW];
    board.king_col_at = p[0][KING_COL];
    board.closeness_known = false;
  }
  return board;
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
  Position& p = Game.BoardStack[level];
  const fast_board::Rules rules = GameRules();
  fast_board::Board board = LevelBoard(level);
  fast_board::Undo undo;
  fast_board::MakeMove(board, rules, side, fr, fc, tr, tc, undo);
  auto& header = p[0];
  if (undo.piece_king) {
    header[KING_ROW] = static_cast<int16_t>(tr);
    header[KING_COL] = static_cast<int16_t>(tc);
  }
  p[tr][tc] = p[fr][fc];
  p[fr][fc] = EMPTY;
  if (undo.captured_row == 0) return;
  p[undo.captured_row][undo.captured_col] = EMPTY;
  if (undo.captured_king) {
    header[KING_ROW] = 0;
    header[KING_COL] = 0;
  }
  // The header's count goes down by one, as the level's header had it.
  int16_t& count = header[undo.captured_side == WHITE ? WHITE_COUNT : BLACK_COUNT];
  if (--count < 0) count = 0;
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
