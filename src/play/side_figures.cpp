#include "play/side_figures.h"

#include "core/game_state.h"
#include "play/game_position.h"
#include "play/working_levels.h"
#include "player/evaluation.h"

namespace velmoran {

int EvaluateSide(int level, int side) {
  // The level's header decides the counts, as the level reads.
  fast_board::Board board = LevelBoard(level);
  const auto& header = Game.BoardStack[level][0];
  board.count[WHITE] = header[WHITE_COUNT];
  board.count[BLACK] = header[BLACK_COUNT];
  const int moves = side == WHITE || side == BLACK ? Game.Mobility[side] : 0;
  return EvaluateSide(board, GameRules(), side, moves);
}

void PrepareLevelOne() {
  LoadGamePosition();
  CopyLevelDown(1);
}

void ComputeSideFigures() {
  // Each side's move count with that side to move; two switches bring SideToMove back.
  for (int round = 0; round < 2; ++round) {
    Game.SideToMove = static_cast<int16_t>(Opponent(Game.SideToMove));
    PrepareLevelOne();
    GenerateMoves(1);
    Game.Mobility[Game.SideToMove] = Game.MoveCount(1);
  }
  for (int side = WHITE; side <= BLACK; ++side)
    Game.SideScore[side] = static_cast<int16_t>(EvaluateSide(1, side));
}

int SideScoreFigure(int side) {
  // BLACK's figure is shown raised, so that the opening reads 2951.
  constexpr int kBlackFigureOffset = 2896;
  return side == BLACK ? Game.SideScore[BLACK] + kBlackFigureOffset : Game.SideScore[side];
}

}  // namespace velmoran
