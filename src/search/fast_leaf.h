#pragma once
// A leaf after a move without a capture, scored one at a time from the node's lines.
#include <algorithm>

#include "rules/fast_board.h"
#include "search/evaluation.h"
#include "search/machine_state.h"

namespace velmoran::search_parts {

// The leaf after a man of side S moves from (fr, fc) to (tr, tc) without a capture,
// scored from the parent's lines: the move changes the line it moves along and the two
// lines across it, one of which (the one it leaves) all moves of the piece that way share.
// Returns the value for the parent (the leaf's score negated).
template <int S, bool Vertical>
[[gnu::always_inline]] inline int MachineState::FastLeaf(int fr, int fc, int tr, int tc,
                                                         int from_delta_white, int from_delta_black,
                                                         int from_closeness, bool watched,
                                                         int& white_moves, int& black_moves) {
  constexpr int O = Opponent(S);
  const Board& b = board;
  const LeafBase& lb = leaf_base;
  using fast_board::kPow3;
  // Mobility: the line moved along and the line arrived on.
  int white = lb.total[WHITE] + from_delta_white;
  int black = lb.total[BLACK] + from_delta_black;
  {
    const int line = Vertical ? fc : fr;
    const int a_from = Vertical ? fr : fc;
    const int a_to = Vertical ? tr : tc;
    constexpr int kDigit = line_tables::JointDigit(S);
    const int change = kDigit * (kPow3[a_to] - kPow3[a_from]);
    const auto& along_at = Vertical ? lb.col_at : lb.row_at;
    const auto& across_at = Vertical ? lb.row_at : lb.col_at;
    const int arrived = Vertical ? tr : tc;
    const int at = kDigit * kPow3[Vertical ? tc : tr];
    // Both lines' counts of both sides in one sum, a byte a side.
    const int both = along_at[line][change] + across_at[arrived][at];
    const int was = (Vertical ? lb.col_moves[line] : lb.row_moves[line]) +
                    (Vertical ? lb.row_moves[arrived] : lb.col_moves[arrived]);
    const int dw = line_tables::SideMoves(both, WHITE) - line_tables::SideMoves(was, WHITE);
    const int db = line_tables::SideMoves(both, BLACK) - line_tables::SideMoves(was, BLACK);
    white += dw;
    black += db;
  }
  int roads = lb.roads;
  if (watched) {
    // The king's roads: only a move on its row or column opens or closes one.
    const int kr = lb.king_row;
    const int kc = lb.king_col;
    uint32_t row_pieces = lb.king_row_pieces;
    uint32_t col_pieces = lb.king_col_pieces;
    if (fr == kr) row_pieces ^= Bit(fc);
    if (tr == kr) row_pieces ^= Bit(tc);
    if (fc == kc) col_pieces ^= Bit(fr);
    if (tc == kc) col_pieces ^= Bit(tr);
    roads = ((col_pieces & lb.road_up) == 0) + ((col_pieces & lb.road_down) == 0) +
            ((row_pieces & lb.road_left) == 0) + ((row_pieces & lb.road_right) == 0);
  }
  white = std::min(white, kMostMoves);
  black = std::min(black, kMostMoves);
  white_moves = white;
  black_moves = black;
  int closeness = lb.closeness;
  if constexpr (S == BLACK) {
    closeness += fast_board::ClosenessTerm(tr, tc, lb.king_row, lb.king_col) - from_closeness;
  }
  return -ScoreFromParts(O, roads, white, black, closeness, b.count[WHITE], b.count[BLACK]);
}

}  // namespace velmoran::search_parts
