#pragma once
// The leaves that capture: a man's capture of a man scored from the node's lines, and the
// rest (the king's capture, a king's move for BLACK) made on the board and scored there.
#include <algorithm>
#include <bit>
#include <cstring>

#include "rules/fast_board.h"
#include "search/evaluation.h"
#include "search/machine_state.h"

namespace velmoran::search_parts {

// Every landing square of side S that captures, by row and by column: a man's capture
// of a man found along either line (those found along the rows counted again a column a
// lane, lane c holding the rows of column c, the pieces beside and beyond in the lanes
// next to it, and the other way round), and for BLACK the squares beside the king from
// which it is taken. A landing beside the king that takes nothing is an ordinary move.
template <int S>
void CaptureLandings(const Board& b, const Rules& rules, LeafBase& lb) {
  constexpr int O = Opponent(S);
  using Lanes = uint16_t __attribute__((vector_size(32)));
  const Lanes none{};
  const auto landings = [&](const fast_board::Lines& own_lines, const fast_board::Lines& opp_lines,
                            const fast_board::Lines& king_lines, const fast_board::Lines& below,
                            const fast_board::Lines& above, fast_board::Lines& out) {
    Lanes own, opp, kings, found_below, found_above;
    std::memcpy(&own, own_lines.data(), sizeof own);
    std::memcpy(&opp, opp_lines.data(), sizeof opp);
    std::memcpy(&kings, king_lines.data(), sizeof kings);
    std::memcpy(&found_below, below.data(), sizeof found_below);
    std::memcpy(&found_above, above.data(), sizeof found_above);
    const Lanes far = rules.king_assists ? own : own & ~kings;
    const Lanes mid = opp & ~kings;
    // Lane l takes lane l - 1 (or l - 2, l + 1, l + 2); past the ends, nothing.
    const Lanes mid_below =
        __builtin_shufflevector(mid, none, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14);
    const Lanes far_below =
        __builtin_shufflevector(far, none, 16, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13);
    const Lanes mid_above =
        __builtin_shufflevector(mid, none, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const Lanes far_above =
        __builtin_shufflevector(far, none, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 16);
    const Lanes hit = found_below | found_above | (far_below & mid_below) | (far_above & mid_above);
    std::memcpy(out.data(), &hit, sizeof hit);
  };
  landings(b.side_col[S], b.side_col[O], b.king_col, lb.man_below_col, lb.man_above_col,
           lb.capture_at_col);
  landings(b.side_row[S], b.side_row[O], b.king_row, lb.man_below_row, lb.man_above_row,
           lb.capture_at_row);
  if constexpr (S == BLACK) {
    // The king (alone on the board, off its edges) is taken by a man landing beside it
    // with a man of BLACK beyond it, when both its neighbours on the other line are
    // BLACK's or the throne.
    const int kr = lb.king_row;
    const int kc = lb.king_col;
    const auto black_at = [&](int row, int col) {
      return (b.side_row[BLACK][row] >> col & 1u) != 0;
    };
    const auto hems = [&](int row, int col) {
      return black_at(row, col) || (row == rules.throne_row && col == rules.throne_col);
    };
    const auto taken_from = [&](int row, int col) {
      lb.capture_at_row[row] = static_cast<uint16_t>(lb.capture_at_row[row] | Bit(col));
      lb.capture_at_col[col] = static_cast<uint16_t>(lb.capture_at_col[col] | Bit(row));
    };
    if (hems(kr - 1, kc) && hems(kr + 1, kc)) {
      if (black_at(kr, kc + 1)) taken_from(kr, kc - 1);
      if (black_at(kr, kc - 1)) taken_from(kr, kc + 1);
    }
    if (hems(kr, kc - 1) && hems(kr, kc + 1)) {
      if (black_at(kr + 1, kc)) taken_from(kr - 1, kc);
      if (black_at(kr - 1, kc)) taken_from(kr + 1, kc);
    }
  }
}

// The leaf after a man of side S moves from (r, c) to (tr, tc) and takes the man on
// (cr, cc), scored from the node's lines as a move without a capture is: the lines the
// move and the capture change (the line moved along, the lines left and arrived on, the
// captured man's row and column) are counted anew from their digits.
template <int S>
int MachineState::CaptureLeaf(int r, int c, int tr, int tc, int cr, int cc, int& white_moves,
                              int& black_moves) {
  constexpr int O = Opponent(S);
  using fast_board::kPow3;
  const Board& b = board;
  const LeafBase& lb = leaf_base;
  constexpr int kOwn = line_tables::JointDigit(S);
  constexpr int kTaken = line_tables::JointDigit(O);
  int moves[3] = {0, lb.total[WHITE], lb.total[BLACK]};
  for (uint32_t rows = Bit(r) | Bit(tr) | Bit(cr); rows != 0; rows &= rows - 1) {
    const int x = std::countr_zero(rows);
    const int gone = (x == r ? kPow3[c] : 0);
    const int come = (x == tr ? kPow3[tc] : 0);
    const int taken = (x == cr ? kPow3[cc] : 0);
    const int both = lb.row_at[x][kOwn * (come - gone) - kTaken * taken];
    const int was = lb.row_moves[x];
    moves[WHITE] += line_tables::SideMoves(both, WHITE) - line_tables::SideMoves(was, WHITE);
    moves[BLACK] += line_tables::SideMoves(both, BLACK) - line_tables::SideMoves(was, BLACK);
  }
  for (uint32_t cols = Bit(c) | Bit(tc) | Bit(cc); cols != 0; cols &= cols - 1) {
    const int x = std::countr_zero(cols);
    const int gone = (x == c ? kPow3[r] : 0);
    const int come = (x == tc ? kPow3[tr] : 0);
    const int taken = (x == cc ? kPow3[cr] : 0);
    const int both = lb.col_at[x][kOwn * (come - gone) - kTaken * taken];
    const int was = lb.col_moves[x];
    moves[WHITE] += line_tables::SideMoves(both, WHITE) - line_tables::SideMoves(was, WHITE);
    moves[BLACK] += line_tables::SideMoves(both, BLACK) - line_tables::SideMoves(was, BLACK);
  }
  const int white = std::min(moves[WHITE], kMostMoves);
  const int black = std::min(moves[BLACK], kMostMoves);
  white_moves = white;
  black_moves = black;
  const int kr = lb.king_row;
  const int kc = lb.king_col;
  uint32_t row_pieces = lb.king_row_pieces;
  uint32_t col_pieces = lb.king_col_pieces;
  if (r == kr) row_pieces ^= Bit(c);
  if (tr == kr) row_pieces ^= Bit(tc);
  if (cr == kr) row_pieces ^= Bit(cc);
  if (c == kc) col_pieces ^= Bit(r);
  if (tc == kc) col_pieces ^= Bit(tr);
  if (cc == kc) col_pieces ^= Bit(cr);
  const int roads = ((col_pieces & lb.road_up) == 0) + ((col_pieces & lb.road_down) == 0) +
                    ((row_pieces & lb.road_left) == 0) + ((row_pieces & lb.road_right) == 0);
  int closeness = lb.closeness;
  if constexpr (S == BLACK) {
    closeness +=
        fast_board::ClosenessTerm(tr, tc, kr, kc) - fast_board::ClosenessTerm(r, c, kr, kc);
  } else {
    closeness -= fast_board::ClosenessTerm(cr, cc, kr, kc);
  }
  int counts[3] = {0, b.count[WHITE], b.count[BLACK]};
  if (--counts[O] < 0) counts[O] = 0;
  return -ScoreFromParts(O, roads, white, black, closeness, counts[WHITE], counts[BLACK]);
}

// The leaf after a king move or a capture, made on the board and scored there.
template <int S>
int MachineState::BoardLeaf(int p, int fr, int fc, int tr, int tc, int& white_moves,
                            int& black_moves) {
  const MoveRecord move{1, static_cast<int16_t>(fr), static_cast<int16_t>(fc),
                        static_cast<int16_t>(tr), static_cast<int16_t>(tc)};
  AfterMove(S, move, p);
  const Undo& u = undo[p];
  // Only the lines of the squares the move changed count anew.
  uint32_t rows = Bit(fr) | Bit(tr);
  uint32_t cols = Bit(fc) | Bit(tc);
  if (u.captured_row != 0) {
    rows |= Bit(u.captured_row);
    cols |= Bit(u.captured_col);
  }
  const LeafBase& lb = leaf_base;
  int white = lb.total[WHITE];
  int black = lb.total[BLACK];
  for (; rows != 0; rows &= rows - 1) {
    const int r = std::countr_zero(rows);
    white += RowMovesOf(WHITE, r) - line_tables::SideMoves(lb.row_moves[r], WHITE);
    black += RowMovesOf(BLACK, r) - line_tables::SideMoves(lb.row_moves[r], BLACK);
  }
  for (; cols != 0; cols &= cols - 1) {
    const int c = std::countr_zero(cols);
    white += ColMovesOf(WHITE, c) - line_tables::SideMoves(lb.col_moves[c], WHITE);
    black += ColMovesOf(BLACK, c) - line_tables::SideMoves(lb.col_moves[c], BLACK);
  }
  white_moves = std::min(white, kMostMoves);
  black_moves = std::min(black, kMostMoves);
  const int value = -EvaluateLeaf(board, rules, Opponent(S), white_moves, black_moves);
  fast_board::UndoMove(board, u);
  return value;
}

}  // namespace velmoran::search_parts
