#pragma once
// The value of a position: each side's value from its move count, BLACK's closeness to
// the king, the king's free roads to the edge and the material, and the leaf score the
// search compares.
#include <array>
#include <cstdint>

#include "core/board.h"
#include "core/random_source.h"
#include "rules/fast_board.h"
#include "rules/game_outcome.h"

namespace velmoran {

// Below a decided game's WIN_SCORE: the king's free roads to an edge.
inline constexpr int OPEN_ROADS_SCORE = 32766;  // two or more free roads from the king to an edge
inline constexpr int OPEN_ROAD_SCORE = 32765;   // exactly one

// The two side values from their parts, once the king is on the board off the edge;
// the score from the view of `side`, within -32766..32766.
inline int ScoreFromParts(int side, int roads, int white_moves, int black_moves, int closeness,
                          int white_count, int black_count) {
  const int white = roads >= 2   ? OPEN_ROADS_SCORE
                    : roads == 1 ? OPEN_ROAD_SCORE
                                 : white_moves + 10 * (16 * white_count - 9 * black_count);
  const int black = black_moves + closeness + (roads == 0 ? 16 * black_count - 9 * white_count : 0);
  const int diff = side == WHITE ? white - black : black - white;
  // An open road against a negative BLACK value would pass 32766: only a decided game
  // may read as +-32767.
  return diff > WIN_SCORE - 1 ? WIN_SCORE - 1 : diff < LOSS_SCORE + 1 ? LOSS_SCORE + 1 : diff;
}

// The leaf score from the view of `side` to move, with both sides' move counts (capped).
int EvaluateLeaf(fast_board::Board& board, const fast_board::Rules& rules, int side,
                 int white_moves, int black_moves);
// The value of the board for `side` with `moves` legal moves.
int EvaluateSide(const fast_board::Board& board, const fast_board::Rules& rules, int side,
                 int moves);

// Both sides' move counts and values for a game position with `side_to_move` to move:
// the opponent's moves listed first, then the mover's, both into `list` (each list's
// shuffles drawn from `random`), then each side's value on the position as a working
// level reads it.
SideFigures FiguresOf(const Position& game_board, const fast_board::Rules& rules, int side_to_move,
                      const std::array<int16_t, 3>& mobility, const std::array<int16_t, 3>& score,
                      RandomSource& random, MoveListSlots& list);

}  // namespace velmoran
