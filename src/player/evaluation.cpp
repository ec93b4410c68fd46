/*
 * Values a position for one side, both at search leaves and for the figures shown each turn. The
 * king's square settles decided games first: on an edge WHITE has won, off the board BLACK has.
 * Otherwise open roads, move counts, closeness and material make up the value. EvaluateLeaf is
 * handed its move counts, while the EvaluateSide that takes a level reads them from Game.Mobility,
 * so ComputeSideFigures fills that before it scores.
 */
#include "player/evaluation.h"

#include "core/game_state.h"
#include "rules/position.h"
#include "rules/working_levels.h"

namespace velmoran {
namespace {

bool KingOnEdge(const fast_board::Rules& rules, int kr, int kc) {
  return kr == 1 || kr == rules.rows || kc == 1 || kc == rules.cols;
}

// The king's row and column are passed with both sides' pieces merged, so blockers are not told
// apart by colour.
int KingRoads(const fast_board::Board& b, const fast_board::Rules& rules, int kr, int kc) {
  const uint32_t row_pieces = b.side_row[WHITE][kr] | b.side_row[BLACK][kr];
  const uint32_t col_pieces = b.side_col[WHITE][kc] | b.side_col[BLACK][kc];
  return fast_board::OpenRoads(rules, row_pieces, col_pieces, kr, kc);
}

}  // namespace

int EvaluateLeaf(fast_board::Board& b, const fast_board::Rules& rules, int side, int white_moves,
                 int black_moves) {
  const int kr = b.king_row_at;
  const int kc = b.king_col_at;
  if (KingOnEdge(rules, kr, kc)) return side == WHITE ? WIN_SCORE : LOSS_SCORE;
  if (!rules.OnBoard(kr, kc)) return side == BLACK ? WIN_SCORE : LOSS_SCORE;
  if (side != WHITE && side != BLACK) return 0;  // a side with no pieces has no value
  return ScoreFromParts(side, KingRoads(b, rules, kr, kc), white_moves, black_moves,
                        fast_board::KnownCloseness(b, rules), b.count[WHITE], b.count[BLACK]);
}

int EvaluateSide(const fast_board::Board& b, const fast_board::Rules& rules, int side, int moves) {
  const int kr = b.king_row_at;
  const int kc = b.king_col_at;
  if (KingOnEdge(rules, kr, kc)) return side == WHITE ? WIN_SCORE : LOSS_SCORE;
  if (!rules.OnBoard(kr, kc)) return side == BLACK ? WIN_SCORE : LOSS_SCORE;
  int value = moves;
  if (side == BLACK) value += fast_board::Closeness(b, rules, kr, kc);
  const int roads = KingRoads(b, rules, kr, kc);
  // With a road open, WHITE's value is a fixed score, while BLACK keeps moves plus closeness and
  // material is left out.
  if (roads >= 2) return side == WHITE ? OPEN_ROADS_SCORE : value;
  if (roads == 1) return side == WHITE ? OPEN_ROAD_SCORE : value;
  const int own = side == WHITE ? b.count[WHITE] : b.count[BLACK];
  const int opp = side == WHITE ? b.count[BLACK] : b.count[WHITE];
  // With 9 WHITE and 16 BLACK pieces, WHITE gets 16 * 9 - 9 * 16 = 0 and BLACK 16 * 16 - 9 * 9 =
  // 175; WHITE's result then weighs tenfold.
  const int material = 16 * own - 9 * opp;
  return value + (side == WHITE ? 10 * material : material);
}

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
    // Switching before counting takes the opponent first, so level 1 ends with the moves of the
    // side really to move.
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
  // A BLACK value of 55 is shown as 55 + 2896 = 2951.
  return side == BLACK ? Game.SideScore[BLACK] + kBlackFigureOffset : Game.SideScore[side];
}

}  // namespace velmoran
