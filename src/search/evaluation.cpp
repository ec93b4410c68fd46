/*
 * Scores a position for either side. A decided game is settled first: a king on an edge is WHITE's
 * win, a king off the board is BLACK's. Otherwise EvaluateLeaf weighs both sides against each
 * other through ScoreFromParts, while EvaluateSide values one side alone. FiguresOf counts both
 * sides' moves before it asks EvaluateSide for values, since each count is the starting point of
 * its side's value.
 */
#include "search/evaluation.h"

#include "rules/move_generation.h"
#include "rules/position.h"

namespace velmoran {
namespace {

bool KingOnEdge(const fast_board::Rules& rules, int kr, int kc) {
  return kr == 1 || kr == rules.rows || kc == 1 || kc == rules.cols;
}

// Indexes the line masks by kr and kc, so callers first rule out a king off the board.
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
  // An open road replaces WHITE's whole value and leaves BLACK with moves and closeness but no
  // material, the same split as in ScoreFromParts.
  if (roads >= 2) return side == WHITE ? OPEN_ROADS_SCORE : value;
  if (roads == 1) return side == WHITE ? OPEN_ROAD_SCORE : value;
  const int own = side == WHITE ? b.count[WHITE] : b.count[BLACK];
  const int opp = side == WHITE ? b.count[BLACK] : b.count[WHITE];
  // With 8 WHITE and 16 BLACK men, WHITE gets 128 - 144 = -16, entered tenfold as -160, and BLACK
  // gets 256 - 72 = 184.
  const int material = 16 * own - 9 * opp;
  return value + (side == WHITE ? 10 * material : material);
}

SideFigures FiguresOf(const Position& game_board, const fast_board::Rules& rules, int side_to_move,
                      const std::array<int16_t, 3>& mobility, const std::array<int16_t, 3>& score,
                      RandomSource& random, MoveListSlots& list) {
  // The working level: the game position with its header recounted.
  Position level = game_board;
  // Has to run before the header's counts are copied to the board below, as EvaluateSide takes its
  // material from them.
  RecountHeader(level, rules.rows, rules.cols);
  fast_board::Board board = BoardOfCells(level, rules);
  SideFigures figures{mobility, score};
  for (const int side : {Opponent(side_to_move), side_to_move})
    figures.mobility[side] = static_cast<int16_t>(GenerateMoves(board, rules, side, random, list));
  // The values read the header's counts.
  board.count[WHITE] = level[0][WHITE_COUNT];
  board.count[BLACK] = level[0][BLACK_COUNT];
  for (int side = WHITE; side <= BLACK; ++side)
    figures.score[side] =
        static_cast<int16_t>(EvaluateSide(board, rules, side, figures.mobility[side]));
  return figures;
}

}  // namespace velmoran
