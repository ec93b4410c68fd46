#pragma once
// A node of leaves' shared counts: each side's moves along every line (from the parent's
// counts where the parent kept them), the king's roads and BLACK's closeness, and the
// landing squares where a man would capture.
#include <bit>
#include <cstring>

#include "rules/fast_board.h"
#include "search/leaf_base.h"
#include "search/machine_state.h"

namespace velmoran::search_parts {

inline void MachineState::CountAllLines(LeafBase& lb) const {
  lb.total[WHITE] = lb.total[BLACK] = 0;
  for (int r = 1; r <= rules.rows; ++r) {
    lb.row_moves[r] = 0;
    CountRow(lb, r);
  }
  for (int c = 1; c <= rules.cols; ++c) {
    lb.col_moves[c] = 0;
    CountCol(lb, c);
  }
  for (int r = rules.rows + 1; r <= 9; ++r) lb.row_at[r] = row_joint[r];
  for (int c = rules.cols + 1; c <= 9; ++c) lb.col_at[c] = col_joint[c];
}

// A line's entry in its joint table kept, and its two counts put in the place of those it
// had in the node's totals.
inline void CountLine(const uint16_t* entry, const uint16_t*& at, uint16_t& moves,
                      int (&total)[3]) {
  at = entry;
  const int both = *entry;
  const int was = moves;
  total[WHITE] += line_tables::SideMoves(both, WHITE) - line_tables::SideMoves(was, WHITE);
  total[BLACK] += line_tables::SideMoves(both, BLACK) - line_tables::SideMoves(was, BLACK);
  moves = static_cast<uint16_t>(both);
}

inline void MachineState::CountRow(LeafBase& lb, int r) const {
  CountLine(row_joint[r] + JointDigits(board.side_row_digits, r), lb.row_at[r], lb.row_moves[r],
            lb.total);
}

inline void MachineState::CountCol(LeafBase& lb, int c) const {
  CountLine(col_joint[c] + JointDigits(board.side_col_digits, c), lb.col_at[c], lb.col_moves[c],
            lb.total);
}

inline void MachineState::CopyLineCounts(const LeafBase& from, LeafBase& to) {
  std::memcpy(to.row_moves, from.row_moves, sizeof to.row_moves);
  std::memcpy(to.col_moves, from.col_moves, sizeof to.col_moves);
  std::memcpy(to.row_at, from.row_at, sizeof to.row_at);
  std::memcpy(to.col_at, from.col_at, sizeof to.col_at);
  to.total[WHITE] = from.total[WHITE];
  to.total[BLACK] = from.total[BLACK];
}

inline void LiftLines(const uint16_t (&moves)[16], uint16_t (&lifted)[16]) {
  using Lanes = uint16_t __attribute__((vector_size(32)));
  Lanes v;
  std::memcpy(&v, moves, sizeof v);
  v = static_cast<uint16_t>(0x8080) - v;
  std::memcpy(lifted, &v, sizeof v);
}

// The fast nodes of leaves want the king on the board; on an edge it has won already, and
// they take another walk.
inline bool KingOnBoard(const Board& b, const Rules& rules) {
  return rules.OnBoard(b.king_row_at, b.king_col_at);
}

template <int S>
void MachineState::ComputeLeafBase(int p) {
  constexpr int O = Opponent(S);
  LeafBase& lb = leaf_base;
  const Board& b = board;
  if (parent_lines_ply == p - 1) {
    // The parent's counts, with the lines its move changed counted anew.
    CopyLineCounts(parent_lines, lb);
    const Undo& u = undo[p - 1];
    uint32_t rows = Bit(u.from_row) | Bit(u.to_row);
    uint32_t cols = Bit(u.from_col) | Bit(u.to_col);
    if (u.captured_row != 0) {
      rows |= Bit(u.captured_row);
      cols |= Bit(u.captured_col);
    }
    for (; rows != 0; rows &= rows - 1) CountRow(lb, std::countr_zero(rows));
    for (; cols != 0; cols &= cols - 1) CountCol(lb, std::countr_zero(cols));
  } else {
    CountAllLines(lb);
  }
  LiftLines(lb.row_moves, lb.row_lifted);
  LiftLines(lb.col_moves, lb.col_lifted);
  const int kr = b.king_row_at;
  const int kc = b.king_col_at;
  lb.king_row = kr;
  lb.king_col = kc;
  lb.king_row_pieces = b.side_row[WHITE][kr] | b.side_row[BLACK][kr];
  lb.king_col_pieces = b.side_col[WHITE][kc] | b.side_col[BLACK][kc];
  lb.roads = fast_board::OpenRoads(rules, lb.king_row_pieces, lb.king_col_pieces, kr, kc);
  lb.closeness = fast_board::KnownCloseness(board, rules);
  lb.road_up = fast_board::Span(1, kr - 1);
  lb.road_down = fast_board::Span(kr + 1, rules.rows);
  lb.road_left = fast_board::Span(1, kc - 1);
  lb.road_right = fast_board::Span(kc + 1, rules.cols);
  lb.watched_rows = Bit(kr);
  lb.watched_cols = Bit(kc);
  // A man landing beside an enemy man with a piece of its own beyond captures; the moving
  // man itself is never that piece, as the square between would lie on its path. All
  // lines at once, one line a vector lane. (Which landings capture, these and BLACK's of
  // the king, CaptureLandings finds from them.)
  using Lanes = uint16_t __attribute__((vector_size(32)));
  const auto hits = [&](const fast_board::Lines& own_lines, const fast_board::Lines& opp_lines,
                        const fast_board::Lines& king_lines, fast_board::Lines& below_out,
                        fast_board::Lines& above_out) {
    Lanes own, opp, kings;
    std::memcpy(&own, own_lines.data(), sizeof own);
    std::memcpy(&opp, opp_lines.data(), sizeof opp);
    std::memcpy(&kings, king_lines.data(), sizeof kings);
    const Lanes far = rules.king_assists ? own : own & ~kings;
    const Lanes mid = opp & ~kings;
    const Lanes below = (far << 2) & (mid << 1);
    const Lanes above = (far >> 2) & (mid >> 1);
    std::memcpy(below_out.data(), &below, sizeof below);
    std::memcpy(above_out.data(), &above, sizeof above);
  };
  hits(b.side_row[S], b.side_row[O], b.king_row, lb.man_below_row, lb.man_above_row);
  hits(b.side_col[S], b.side_col[O], b.king_col, lb.man_below_col, lb.man_above_col);
}

}  // namespace velmoran::search_parts
