#pragma once
// The leaves of a node of leaves walked in the stream's order: each scored from the
// node's lines, alone or a man's moves one way together, and the cut-off found among them.
#include <bit>
#include <cstdint>

#include "rules/fast_board.h"
#include "search/capture_leaves.h"
#include "search/fast_leaf.h"
#include "search/king_lanes.h"
#include "search/lane_leaves.h"
#include "search/machine_state.h"
#include "search/move_stream.h"

namespace velmoran::search_parts {

// The moves of the last interior ply, whose replies are leaves: walked piece by piece in
// the stream's order, each leaf scored from the node's lines without touching the board
// unless the move captures or is the king's.
template <int S>
void MachineState::FastLeafMoves(int p) {
  constexpr int O = Opponent(S);
  using fast_board::kPow3;
  const MoveStream& s = streams[p];
  SearchProgress& pr = progress;
  const LeafBase& lb = leaf_base;
  const Board& b = board;
  int best = pr.best[p];
  int lo = pr.lo[p];
  const int hi = pr.hi[p];
  int m = 0;
  uint32_t leaves = 0;
  int last_white = -1;
  int last_black = 0;
  LaneNode lane_node;  // filled as the first lane call needs it
  bool lane_node_filled = false;
  // The leaves' evaluations and draws go into the count when the node ends (and before
  // the root's best is shown).
  const auto flush = [&] {
    pr.eval_count += leaves;
    pr.evaluations += leaves;
    random.Skip(leaf_draws * leaves);
    leaves = 0;
    pr.move_index[p] = static_cast<int16_t>(m);
    pr.lo[p] = static_cast<int16_t>(lo);
  };
  const auto finish = [&] {
    flush();
    if (last_white >= 0) {
      mobility[WHITE] = static_cast<int16_t>(last_white);
      mobility[BLACK] = static_cast<int16_t>(last_black);
    }
  };
  for (int i = 1; i <= rules.rows; ++i) {
    const int r = At(s.row_order, i);
    const uint32_t own = b.side_row[S][r];
    if (own == 0) continue;
    for (uint32_t at = s.col_position.Positions(own); at != 0; at &= at - 1) {
      const int c = At(s.col_order, std::countr_zero(at) + 1);
      uint32_t vertical = 0, horizontal = 0, target_rows = 0, target_cols = 0;
      PieceTargets(s, b, rules, r, c, vertical, horizontal, target_rows, target_cols);
      // The fast nodes have WHITE's king alone.
      const bool king = S == WHITE && (b.king_row[r] >> c & 1u) != 0;
      // What every move of the piece one way shares: the line it leaves.
      int row_left[3] = {}, col_left[3] = {};
      if (vertical != 0) {
        const int both = lb.row_at[r][-line_tables::JointDigit(S) * kPow3[c]];
        row_left[S] = line_tables::SideMoves(both, S) - line_tables::SideMoves(lb.row_moves[r], S);
        row_left[O] = line_tables::SideMoves(both, O) - line_tables::SideMoves(lb.row_moves[r], O);
      }
      if (horizontal != 0) {
        const int both = lb.col_at[c][-line_tables::JointDigit(S) * kPow3[r]];
        col_left[S] = line_tables::SideMoves(both, S) - line_tables::SideMoves(lb.col_moves[c], S);
        col_left[O] = line_tables::SideMoves(both, O) - line_tables::SideMoves(lb.col_moves[c], O);
      }
      const int from_closeness =
          S == BLACK ? fast_board::ClosenessTerm(r, c, lb.king_row, lb.king_col) : 0;
      // A move on the throne's or the king's lines may change who reaches the throne or
      // the king's roads.
      const bool piece_watched = ((lb.watched_rows >> r | lb.watched_cols >> c) & 1u) != 0;
      // A man's leaf that captures: a man taken is scored from the lines, the king's
      // capture (which the board decides) on the board.
      const auto capture_leaf = [&](int tr, int tc, int& white, int& black) {
        // A man's capture of a man comes first (along the row, the lower side first,
        // then along the column); otherwise the king may be taken.
        const int cc = (lb.man_below_row[tr] >> tc & 1u)   ? tc - 1
                       : (lb.man_above_row[tr] >> tc & 1u) ? tc + 1
                                                           : tc;
        const int cr = cc != tc                            ? tr
                       : (lb.man_below_col[tc] >> tr & 1u) ? tr - 1
                       : (lb.man_above_col[tc] >> tr & 1u) ? tr + 1
                                                           : 0;
        return cr != 0 ? CaptureLeaf<S>(r, c, tr, tc, cr, cc, white, black)
                       : BoardLeaf<S>(p, r, c, tr, tc, white, black);
      };
      for (int way = 0; way < 2; ++way) {
        uint32_t targets = way == 0 ? vertical : horizontal;
        if (targets != 0 && !king) {
          const uint64_t order = way == 0 ? s.target_row_order : s.target_col_order;
          const OrderMap& places = way == 0 ? s.target_row_position : s.target_col_position;
          uint32_t lines = way == 0 ? target_rows : target_cols;
          if (m == 0) {
            // The node's first leaf alone: most nodes of the opening cut there.
            const int line = At(order, std::countr_zero(targets) + 1);
            const int tr = way == 0 ? line : r;
            const int tc = way == 0 ? c : line;
            int white = 0, black = 0, value = 0;
            const bool captures = way == 0 ? (lb.capture_at_col[c] >> tr & 1u) != 0
                                           : (lb.capture_at_row[r] >> tc & 1u) != 0;
            if (captures) {
              value = capture_leaf(tr, tc, white, black);
            } else if (way == 0) {
              const bool watched = piece_watched || ((lb.watched_rows >> tr) & 1u) != 0;
              value = FastLeaf<S, true>(r, c, tr, tc, row_left[WHITE], row_left[BLACK],
                                        from_closeness, watched, white, black);
            } else {
              const bool watched = piece_watched || ((lb.watched_cols >> tc) & 1u) != 0;
              value = FastLeaf<S, false>(r, c, tr, tc, col_left[WHITE], col_left[BLACK],
                                         from_closeness, watched, white, black);
            }
            m = 1;
            ++leaves;
            last_white = white;
            last_black = black;
            if (value > best) {
              best = value;
              pr.best[p] = static_cast<int16_t>(best);
              const MoveRecord move{1, static_cast<int16_t>(r), static_cast<int16_t>(c),
                                    static_cast<int16_t>(tr), static_cast<int16_t>(tc)};
              if (p == 1) flush();  // the root's best is shown with the progress up to date
              RecordBest(p, move, m);
            }
            if (best >= hi) {
              finish();
              pr.value[p] = static_cast<int16_t>(best);
              return;
            }
            if (best > lo) lo = best;
            targets &= targets - 1;
            lines &= ~Bit(line);
            if (targets == 0) continue;
          }
          // The man's other moves this way are scored together in vector lanes but for
          // those that capture, scored one by one in the walk below.
          alignas(32) int16_t lane_value[16], lane_white[16], lane_black[16];
          uint32_t capturing = 0, beats = 0;
          if (!lane_node_filled) {
            FillLaneNode<S>(lb, b, lane_node);
            lane_node_filled = true;
          }
          if (way == 0) {
            LaneLeaves<S, true>(lane_node, r, c, lines, row_left[WHITE], row_left[BLACK],
                                from_closeness, best, lane_value, lane_white, lane_black, capturing,
                                beats);
          } else {
            LaneLeaves<S, false>(lane_node, r, c, lines, col_left[WHITE], col_left[BLACK],
                                 from_closeness, best, lane_value, lane_white, lane_black,
                                 capturing, beats);
          }
          // Only the leaves that better the best as the piece's moves began can better
          // it (or cut off): those are taken in the stream's order with the captures,
          // scored in their places, the leaves between them counted together, and the
          // last one scored leaves its move counts.
          uint32_t unscored = targets;
          const uint32_t taken = beats | capturing;
          for (uint32_t ahead = taken != 0 ? places.Positions(taken) : 0u; ahead != 0;
               ahead &= ahead - 1) {
            const int k = std::countr_zero(ahead) + 1;
            const int line = At(order, k);
            if ((capturing >> line & 1u) != 0) {
              int white = 0, black = 0;
              const int value = way == 0 ? capture_leaf(line, c, white, black)
                                         : capture_leaf(r, line, white, black);
              lane_value[line] = static_cast<int16_t>(value);
              lane_white[line] = static_cast<int16_t>(white);
              lane_black[line] = static_cast<int16_t>(black);
            }
            const int value = lane_value[line];
            if (value <= best) continue;
            const uint32_t upto = unscored & ((2u << (k - 1)) - 1);
            const int n = std::popcount(upto);
            unscored &= ~upto;
            m += n;
            leaves += static_cast<uint32_t>(n);
            best = value;
            pr.best[p] = static_cast<int16_t>(best);
            const int tr = way == 0 ? line : r;
            const int tc = way == 0 ? c : line;
            const MoveRecord move{1, static_cast<int16_t>(r), static_cast<int16_t>(c),
                                  static_cast<int16_t>(tr), static_cast<int16_t>(tc)};
            if (p == 1) flush();  // the root's best is shown with the progress up to date
            RecordBest(p, move, m);
            if (best >= hi) {
              last_white = lane_white[line];
              last_black = lane_black[line];
              finish();
              pr.value[p] = static_cast<int16_t>(best);
              return;
            }
            if (best > lo) lo = best;
          }
          const int n = std::popcount(unscored);
          m += n;
          leaves += static_cast<uint32_t>(n);
          const int i = At(order, std::bit_width(targets));
          last_white = lane_white[i];
          last_black = lane_black[i];
          continue;
        }
        // The king's moves one way, in lanes from the first leaf on.
        alignas(32) int16_t lane_value[16], lane_white[16], lane_black[16];
        uint32_t capturing = 0;
        if (targets != 0) {
          uint32_t beats = 0;
          if (way == 0) {
            KingLaneLeaves<true>(r, c, target_rows, row_left[WHITE], row_left[BLACK], best,
                                 lane_value, lane_white, lane_black, capturing, beats);
          } else {
            KingLaneLeaves<false>(r, c, target_cols, col_left[WHITE], col_left[BLACK], best,
                                  lane_value, lane_white, lane_black, capturing, beats);
          }
          if (capturing == 0) {
            // Only the leaves that better the best as the piece's moves began can better
            // it (or cut off): those are taken in the stream's order, the leaves between
            // them counted together, and the last one scored leaves its move counts.
            const uint64_t order = way == 0 ? s.target_row_order : s.target_col_order;
            const OrderMap& places = way == 0 ? s.target_row_position : s.target_col_position;
            uint32_t unscored = targets;
            for (uint32_t ahead = beats != 0 ? places.Positions(beats) : 0u; ahead != 0;
                 ahead &= ahead - 1) {
              const int k = std::countr_zero(ahead) + 1;
              const int line = At(order, k);
              const int value = lane_value[line];
              if (value <= best) continue;
              const uint32_t upto = unscored & ((2u << (k - 1)) - 1);
              const int n = std::popcount(upto);
              unscored &= ~upto;
              m += n;
              leaves += static_cast<uint32_t>(n);
              best = value;
              pr.best[p] = static_cast<int16_t>(best);
              const int tr = way == 0 ? line : r;
              const int tc = way == 0 ? c : line;
              const MoveRecord move{1, static_cast<int16_t>(r), static_cast<int16_t>(c),
                                    static_cast<int16_t>(tr), static_cast<int16_t>(tc)};
              if (p == 1) flush();  // the root's best is shown with the progress up to date
              RecordBest(p, move, m);
              if (best >= hi) {
                last_white = lane_white[line];
                last_black = lane_black[line];
                finish();
                pr.value[p] = static_cast<int16_t>(best);
                return;
              }
              if (best > lo) lo = best;
            }
            const int n = std::popcount(unscored);
            m += n;
            leaves += static_cast<uint32_t>(n);
            const int i = At(order, std::bit_width(targets));
            last_white = lane_white[i];
            last_black = lane_black[i];
            continue;
          }
        }
        for (; targets != 0; targets &= targets - 1) {
          const int k = std::countr_zero(targets) + 1;
          const int tr = way == 0 ? At(s.target_row_order, k) : r;
          const int tc = way == 0 ? c : At(s.target_col_order, k);
          ++m;
          int white = 0, black = 0, value = 0;
          const bool captures = way == 0 ? (lb.capture_at_col[c] >> tr & 1u) != 0
                                         : (lb.capture_at_row[r] >> tc & 1u) != 0;
          // Without the option a king move captures nothing.
          const bool may_capture = captures && (!king || rules.king_assists);
          // Only the king's moves are left to this loop.
          if (may_capture) {
            value = BoardLeaf<S>(p, r, c, tr, tc, white, black);
          } else {
            const int i = way == 0 ? tr : tc;
            value = lane_value[i];
            white = lane_white[i];
            black = lane_black[i];
          }
          ++leaves;
          last_white = white;
          last_black = black;
          // Strictly better only: of equal values the first move tried stays best.
          if (value > best) {
            best = value;
            pr.best[p] = static_cast<int16_t>(best);
            const MoveRecord move{1, static_cast<int16_t>(r), static_cast<int16_t>(c),
                                  static_cast<int16_t>(tr), static_cast<int16_t>(tc)};
            if (p == 1) flush();  // the root's best is shown with the progress up to date
            RecordBest(p, move, m);
          }
          if (best >= hi) {
            finish();
            pr.value[p] = static_cast<int16_t>(best);
            return;
          }
          if (best > lo) lo = best;
        }
      }
    }
  }
  finish();
  pr.value[p] = static_cast<int16_t>(best);
}

}  // namespace velmoran::search_parts
