#include "play/side_figures.h"

#include "core/game_state.h"
#include "core/random_source.h"
#include "play/game_position.h"
#include "play/working_levels.h"
#include "search/evaluation.h"

namespace velmoran {

int EvaluateSide(int ply, int side) {
  // The ply's header decides the counts, as the ply reads.
  fast_board::Board board = PlyBoard(ply);
  const auto& header = Game.BoardStack[ply][0];
  board.count[WHITE] = header[WHITE_COUNT];
  board.count[BLACK] = header[BLACK_COUNT];
  const int moves = side == WHITE || side == BLACK ? Game.Mobility[SideOfNumber(side)] : 0;
  return EvaluateSide(board, GameRules(), side, moves);
}

void PreparePlyOne() {
  LoadGamePosition();
  CopyLevelDown(1);
}

void ComputeSideFigures() {
  // Plies 0 and 1 hold the game position, and ply 1's list the side to move's moves, as
  // the turn reads them afterwards.
  PreparePlyOne();
  RandomSource random = GameRandomSource();
  const SideFigures figures =
      FiguresOf(Game.GameBoard, GameRules(), Game.SideToMove, Game.Mobility.slots,
                Game.SideScore.slots, random, Game.MoveList[1]);
  SetGameRandomSource(random);
  Game.Mobility.slots = figures.mobility;
  Game.SideScore.slots = figures.score;
}

int SideScoreFigure(int side) {
  // BLACK's figure is shown raised, so that the opening reads 2951.
  constexpr int kBlackFigureOffset = 2896;
  return side == BLACK ? Game.SideScore[Side::BLACK] + kBlackFigureOffset
                       : Game.SideScore.slots[side];
}

SideFigures RecordedFigures(const GameState& g) {
  return {g.Mobility.slots, g.SideScore.slots};
}

}  // namespace velmoran
