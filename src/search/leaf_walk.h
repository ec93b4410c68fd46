#pragma once
// The leaves of a node of leaves walked in the stream's order: each scored from the
// node's lines, alone or a man's moves one way together, and the cut-off found among them.
#include <bit>
#include <cstdint>
#include <cstring>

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
  // The move counts of the last leaf scored, when it was a man's in lanes: its lane of
  // the lanes kept here (-1: last_white and last_black hold them).
  alignas(32) int16_t last_whites[16], last_blacks[16];
  int last_lane = -1;
  // Below the root, the last piece of men to better the best, found but not yet placed in
  // the stream's order: its row and column and, by line, its leaves of the best value
  // (each way's 16 bits); 0 for none, or when a later best was recorded.
  uint64_t pending = 0;
  const auto place_pending = [&] {
    if (pending == 0) return;
    const int r = static_cast<int>(pending & 15u);
    const int c = static_cast<int>(pending >> 4 & 15u);
    const uint32_t down_at =
        s.target_row_position.Positions(static_cast<uint32_t>(pending >> 16 & 0xffffu));
    const uint32_t across_at =
        s.target_col_position.Positions(static_cast<uint32_t>(pending >> 32));
    const bool along_col = down_at != 0;
    const int line = At(along_col ? s.target_row_order : s.target_col_order,
                        std::countr_zero(along_col ? down_at : across_at) + 1);
    pr.best_line[p] = {static_cast<int16_t>(r), static_cast<int16_t>(c),
                       static_cast<int16_t>(along_col ? line : r),
                       static_cast<int16_t>(along_col ? c : line)};
    pending = 0;
  };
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
    place_pending();
    if (last_lane >= 0) {
      last_white = last_whites[last_lane];
      last_black = last_blacks[last_lane];
    }
    if (last_white >= 0) {
      mobility[WHITE] = static_cast<int16_t>(last_white);
      mobility[BLACK] = static_cast<int16_t>(last_black);
    }
  };
  // Only the rows that hold the side's pieces are walked, so that no branch waits on an
  // empty row of the shuffled order.
  Lane16 side_rows;
  std::memcpy(&side_rows, b.side_row[S].data(), sizeof side_rows);
  for (uint32_t rows_at = s.row_position.Positions(LaneBits(side_rows != 0)); rows_at != 0;
       rows_at &= rows_at - 1) {
    const int r = At(s.row_order, std::countr_zero(rows_at) + 1);
    const uint32_t own = b.side_row[S][r];
    for (uint32_t at = s.col_position.Positions(own); at != 0; at &= at - 1) {
      const int c = At(s.col_order, std::countr_zero(at) + 1);
      uint32_t vertical = 0, horizontal = 0, target_rows = 0, target_cols = 0;
      PieceTargets(s, b, rules, r, c, vertical, horizontal, target_rows, target_cols);
      // The fast nodes have WHITE's king alone.
      const bool king = S == WHITE && (b.king_row[r] >> c & 1u) != 0;
      // What every move of the piece one way shares: the line it leaves (counted whether
      // or not the piece moves that way: cheaper than a branch on it).
      int row_left[3] = {}, col_left[3] = {};
      {
        const int both = lb.row_at[r][-line_tables::JointDigit(S) * kPow3[c]];
        row_left[S] = line_tables::SideMoves(both, S) - line_tables::SideMoves(lb.row_moves[r], S);
        row_left[O] = line_tables::SideMoves(both, O) - line_tables::SideMoves(lb.row_moves[r], O);
      }
      {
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
      if (!king) {
        if ((vertical | horizontal) == 0) continue;
        if (m == 0) {
          // The node's first leaf alone: most nodes of the opening cut there.
          const int way = vertical != 0 ? 0 : 1;
          const uint32_t targets = way == 0 ? vertical : horizontal;
          const int line =
              At(way == 0 ? s.target_row_order : s.target_col_order, std::countr_zero(targets) + 1);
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
          last_lane = -1;
          if (value > best) {
            best = value;
            pr.best[p] = static_cast<int16_t>(best);
            const MoveRecord move{1, static_cast<int16_t>(r), static_cast<int16_t>(c),
                                  static_cast<int16_t>(tr), static_cast<int16_t>(tc)};
            if (p == 1) flush();  // the root's best is shown with the progress up to date
            pending = 0;
            RecordBest(p, move, m);
          }
          if (best >= hi) {
            finish();
            pr.value[p] = static_cast<int16_t>(best);
            return;
          }
          if (best > lo) lo = best;
          if (way == 0) {
            vertical &= vertical - 1;
            target_rows &= ~Bit(line);
          } else {
            horizontal &= horizontal - 1;
            target_cols &= ~Bit(line);
          }
          if ((vertical | horizontal) == 0) continue;
        }
        // The man's other moves both ways are scored together in vector lanes (those that
        // capture one by one), the horizontal ones before the vertical ones are taken, so
        // that the two calls overlap in the processor.
        if (!lane_node_filled) {
          FillLaneNode<S>(lb, b, lane_node);
          lane_node_filled = true;
        }
        if (p != 1) {
          // Below the root only the last best of a node is kept: the piece's leaves are
          // taken together, their greatest value against the best so far and the upper
          // bound, with no branch on the values but the cut-off's.
          const Lane16 zero{};
          Lane16 down_value = zero, down_white = zero, down_black = zero;
          Lane16 across_value = zero, across_white = zero, across_black = zero;
          uint32_t down_capturing = 0, across_capturing = 0;
          if (vertical != 0) {
            LaneScores<S, true>(lb, lane_node, r, c, target_rows, row_left[WHITE], row_left[BLACK],
                                from_closeness, down_value, down_white, down_black, down_capturing);
          }
          if (horizontal != 0) {
            LaneScores<S, false>(lb, lane_node, r, c, target_cols, col_left[WHITE], col_left[BLACK],
                                 from_closeness, across_value, across_white, across_black,
                                 across_capturing);
          }
          if ((down_capturing | across_capturing) != 0) {
            // The captures scored one by one into their lanes.
            const Lane16 lane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
            const auto put = [&](int way, int line, Lane16& value, Lane16& white, Lane16& black) {
              int w = 0, k = 0;
              const int v = way == 0 ? capture_leaf(line, c, w, k) : capture_leaf(r, line, w, k);
              const Lane16 here = lane == static_cast<int16_t>(line);
              value = here ? (zero + static_cast<int16_t>(v)) : value;
              white = here ? (zero + static_cast<int16_t>(w)) : white;
              black = here ? (zero + static_cast<int16_t>(k)) : black;
            };
            for (uint32_t x = down_capturing; x != 0; x &= x - 1)
              put(0, std::countr_zero(x), down_value, down_white, down_black);
            for (uint32_t x = across_capturing; x != 0; x &= x - 1)
              put(1, std::countr_zero(x), across_value, across_white, across_black);
          }
          // The lanes of other lines can never be taken.
          const Lane16 floor = zero + static_cast<int16_t>(-32768);
          Lane16 down_lines, across_lines;
          LinesMask(target_rows, down_lines);
          LinesMask(target_cols, across_lines);
          const Lane16 down = down_lines ? down_value : floor;
          const Lane16 across = across_lines ? across_value : floor;
          const int top = LaneMax(down > across ? down : across);
          const int down_count = std::popcount(vertical);
          const int across_count = std::popcount(horizontal);
          if (top >= hi) {
            // The cut-off comes at the first leaf in the stream's order that reaches the
            // bound; all before it stay below the bound, and so below it.
            const int16_t bound = static_cast<int16_t>(hi);
            const uint32_t down_at = s.target_row_position.Positions(LaneBits(down >= bound));
            const uint32_t across_at = s.target_col_position.Positions(LaneBits(across >= bound));
            int line = 0, count = 0, tr = r, tc = c;
            alignas(32) int16_t values[16], whites[16], blacks[16];
            if (down_at != 0) {
              const int k = std::countr_zero(down_at);
              line = At(s.target_row_order, k + 1);
              count = std::popcount(vertical & ((2u << k) - 1));
              tr = line;
              std::memcpy(values, &down_value, sizeof values);
              std::memcpy(whites, &down_white, sizeof whites);
              std::memcpy(blacks, &down_black, sizeof blacks);
            } else {
              const int k = std::countr_zero(across_at);
              line = At(s.target_col_order, k + 1);
              count = down_count + std::popcount(horizontal & ((2u << k) - 1));
              tc = line;
              std::memcpy(values, &across_value, sizeof values);
              std::memcpy(whites, &across_white, sizeof whites);
              std::memcpy(blacks, &across_black, sizeof blacks);
            }
            m += count;
            leaves += static_cast<uint32_t>(count);
            best = values[line];
            pr.best[p] = static_cast<int16_t>(best);
            pending = 0;
            RecordBest(p,
                       MoveRecord{1, static_cast<int16_t>(r), static_cast<int16_t>(c),
                                  static_cast<int16_t>(tr), static_cast<int16_t>(tc)},
                       m);
            last_white = whites[line];
            last_black = blacks[line];
            last_lane = -1;
            finish();
            pr.value[p] = static_cast<int16_t>(best);
            return;
          }
          // The best, when the piece betters it, is its first leaf of the greatest value,
          // placed in the stream's order when the node ends.
          const int16_t top16 = static_cast<int16_t>(top);
          const uint64_t found = static_cast<uint64_t>(r) | static_cast<uint64_t>(c) << 4 |
                                 static_cast<uint64_t>(LaneBits(down == top16)) << 16 |
                                 static_cast<uint64_t>(LaneBits(across == top16)) << 32;
          // Selected by a mask: the compiler would branch around `found`, and whether a
          // piece betters the best follows no pattern.
          const uint64_t betters = 0 - static_cast<uint64_t>(top > best);
          pending = (found & betters) | (pending & ~betters);
          best = top > best ? top : best;
          pr.best[p] = static_cast<int16_t>(best);
          lo = best > lo ? best : lo;
          m += down_count + across_count;
          leaves += static_cast<uint32_t>(down_count + across_count);
          // The piece's last leaf leaves its move counts.
          const bool across_last = horizontal != 0;
          last_lane = across_last ? At(s.target_col_order, std::bit_width(horizontal))
                                  : At(s.target_row_order, std::bit_width(vertical));
          last_white = 0;
          const Lane16 whites = across_last ? across_white : down_white;
          const Lane16 blacks = across_last ? across_black : down_black;
          std::memcpy(last_whites, &whites, sizeof whites);
          std::memcpy(last_blacks, &blacks, sizeof blacks);
          continue;
        }
        // At the root every better leaf is shown as it is found: the leaves are walked in
        // the stream's order. A best bettered on the way down only takes fewer of them.
        alignas(32) int16_t lane_value[2][16], lane_white[2][16], lane_black[2][16];
        uint32_t capturing[2] = {}, beats[2] = {};
        if (vertical != 0) {
          LaneLeaves<S, true>(lane_node, r, c, target_rows, row_left[WHITE], row_left[BLACK],
                              from_closeness, best, lane_value[0], lane_white[0], lane_black[0],
                              capturing[0], beats[0]);
        }
        if (horizontal != 0) {
          LaneLeaves<S, false>(lane_node, r, c, target_cols, col_left[WHITE], col_left[BLACK],
                               from_closeness, best, lane_value[1], lane_white[1], lane_black[1],
                               capturing[1], beats[1]);
        }
        // Only the leaves that better the best as the piece's moves began can better it
        // (or cut off): those are taken in the stream's order with the captures, scored in
        // their places, the leaves between them counted together, and the last one scored
        // leaves its move counts. True on a cut-off.
        const auto walk = [&](int way, uint32_t targets) {
          const uint64_t order = way == 0 ? s.target_row_order : s.target_col_order;
          const OrderMap& places = way == 0 ? s.target_row_position : s.target_col_position;
          int16_t* const values = lane_value[way];
          int16_t* const whites = lane_white[way];
          int16_t* const blacks = lane_black[way];
          uint32_t unscored = targets;
          const uint32_t taken = beats[way] | capturing[way];
          for (uint32_t ahead = taken != 0 ? places.Positions(taken) : 0u; ahead != 0;
               ahead &= ahead - 1) {
            const int k = std::countr_zero(ahead) + 1;
            const int line = At(order, k);
            if ((capturing[way] >> line & 1u) != 0) {
              int white = 0, black = 0;
              const int value = way == 0 ? capture_leaf(line, c, white, black)
                                         : capture_leaf(r, line, white, black);
              values[line] = static_cast<int16_t>(value);
              whites[line] = static_cast<int16_t>(white);
              blacks[line] = static_cast<int16_t>(black);
            }
            const int value = values[line];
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
            pending = 0;
            RecordBest(p, move, m);
            if (best >= hi) {
              last_white = whites[line];
              last_black = blacks[line];
              last_lane = -1;
              finish();
              pr.value[p] = static_cast<int16_t>(best);
              return true;
            }
            if (best > lo) lo = best;
          }
          const int n = std::popcount(unscored);
          m += n;
          leaves += static_cast<uint32_t>(n);
          const int i = At(order, std::bit_width(targets));
          last_white = whites[i];
          last_black = blacks[i];
          last_lane = -1;
          return false;
        };
        if (vertical != 0 && walk(0, vertical)) return;
        if (horizontal != 0 && walk(1, horizontal)) return;
        continue;
      }
      for (int way = 0; way < 2; ++way) {
        uint32_t targets = way == 0 ? vertical : horizontal;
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
              pending = 0;
              RecordBest(p, move, m);
              if (best >= hi) {
                last_white = lane_white[line];
                last_black = lane_black[line];
                last_lane = -1;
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
            last_lane = -1;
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
          last_lane = -1;
          // Strictly better only: of equal values the first move tried stays best.
          if (value > best) {
            best = value;
            pr.best[p] = static_cast<int16_t>(best);
            const MoveRecord move{1, static_cast<int16_t>(r), static_cast<int16_t>(c),
                                  static_cast<int16_t>(tr), static_cast<int16_t>(tc)};
            if (p == 1) flush();  // the root's best is shown with the progress up to date
            pending = 0;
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
