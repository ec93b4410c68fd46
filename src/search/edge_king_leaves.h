#pragma once
// A node of leaves whose king stands on an edge: the game is decided at every leaf but
// those where BLACK may take the king and those of the king's own moves.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "rules/fast_board.h"
#include "search/capture_leaves.h"
#include "search/leaf_base_build.h"
#include "search/machine_state.h"
#include "search/move_stream.h"

namespace velmoran::search_parts {

// Rows and columns 2 to the last but one, each tested with one comparison.
inline bool KingOffEdge(const Board& b, const Rules& rules) {
  return static_cast<unsigned>(b.king_row_at - 2) < static_cast<unsigned>(rules.rows - 2) &&
         static_cast<unsigned>(b.king_col_at - 2) < static_cast<unsigned>(rules.cols - 2);
}

// The king on an edge has won at every leaf that leaves it there. For BLACK such a leaf is
// lost, worth no more than the node's best so far, and only counted; a landing beside the
// king may take it, which the board decides. For WHITE a man's first move wins and ends the
// node; the king's moves before it the board scores. The leaves go in the stream's order,
// and the move counts of the last one, if only counted, are found on the board at the end.
template <int S>
void MachineState::EdgeKingLeafMoves(int p) {
  const MoveStream& s = streams[p];
  SearchProgress& pr = progress;
  const Board& b = board;
  const int kr = b.king_row_at;
  const int kc = b.king_col_at;
  int best = pr.best[p];
  int lo = pr.lo[p];
  const int hi = pr.hi[p];
  int m = 0;
  uint32_t leaves = 0;
  int last_white = -1, last_black = 0;
  // The last leaf when it was only counted (last_tr 0: none).
  int last_r = 0, last_c = 0, last_tr = 0, last_tc = 0;
  const auto finish = [&] {
    pr.eval_count += leaves;
    pr.evaluations += leaves;
    random.Skip(leaf_draws * leaves);
    pr.move_index[p] = static_cast<int16_t>(m);
    pr.lo[p] = static_cast<int16_t>(lo);
    if (last_tr != 0) BoardLeaf<S>(p, last_r, last_c, last_tr, last_tc, last_white, last_black);
    if (last_white >= 0) {
      mobility[WHITE] = static_cast<int16_t>(last_white);
      mobility[BLACK] = static_cast<int16_t>(last_black);
    }
    pr.value[p] = static_cast<int16_t>(best);
  };
  for (int i = 1; i <= rules.rows; ++i) {
    const int r = At(s.row_order, i);
    const uint32_t own = b.side_row[S][r];
    if (own == 0) continue;
    for (uint32_t at = s.col_position.Positions(own); at != 0; at &= at - 1) {
      const int c = At(s.col_order, std::countr_zero(at) + 1);
      uint32_t vertical = 0, horizontal = 0, target_rows = 0, target_cols = 0;
      PieceTargets(s, b, rules, r, c, vertical, horizontal, target_rows, target_cols);
      for (int way = 0; way < 2; ++way) {
        uint32_t targets = way == 0 ? vertical : horizontal;
        if (targets == 0) continue;
        const uint64_t order = way == 0 ? s.target_row_order : s.target_col_order;
        // The lines of this way's landings beside the king.
        const int off = way == 0 ? (c > kc ? c - kc : kc - c) : (r > kr ? r - kr : kr - r);
        const int king_at = way == 0 ? kr : kc;
        const uint32_t beside = off == 0   ? Bit(king_at - 1) | Bit(king_at + 1)
                                : off == 1 ? Bit(king_at)
                                           : 0u;
        if (S == BLACK && ((way == 0 ? target_rows : target_cols) & beside) == 0) {
          const int n = std::popcount(targets);
          m += n;
          leaves += static_cast<uint32_t>(n);
          const int line = At(order, std::bit_width(targets));
          last_r = r;
          last_c = c;
          last_tr = way == 0 ? line : r;
          last_tc = way == 0 ? c : line;
          continue;
        }
        for (; targets != 0; targets &= targets - 1) {
          const int line = At(order, std::countr_zero(targets) + 1);
          const int tr = way == 0 ? line : r;
          const int tc = way == 0 ? c : line;
          ++m;
          ++leaves;
          if (S == BLACK && (beside >> line & 1u) == 0) {
            last_r = r;
            last_c = c;
            last_tr = tr;
            last_tc = tc;
            continue;
          }
          last_tr = 0;
          const int value = BoardLeaf<S>(p, r, c, tr, tc, last_white, last_black);
          // Strictly better only: of equal values the first move tried stays best.
          if (value > best) {
            best = value;
            pr.best[p] = static_cast<int16_t>(best);
            const MoveRecord move{1, static_cast<int16_t>(r), static_cast<int16_t>(c),
                                  static_cast<int16_t>(tr), static_cast<int16_t>(tc)};
            if (p == 1) {
              // The root's best is shown with the progress up to date.
              pr.eval_count += leaves;
              pr.evaluations += leaves;
              random.Skip(leaf_draws * leaves);
              leaves = 0;
              pr.move_index[p] = static_cast<int16_t>(m);
              pr.lo[p] = static_cast<int16_t>(lo);
            }
            RecordBest(p, move, m);
          }
          if (best >= hi) {
            finish();
            return;
          }
          if (best > lo) lo = best;
        }
      }
    }
  }
  finish();
}

// A node of leaves whose king stands on an edge, as LeafNode has it but for the walk.
// Rare: kept out of the nodes of leaves' own builds.
template <int S>
[[gnu::noinline]] bool MachineState::EdgeKingLeafNode(int p) {
  SearchProgress& pr = progress;
  StartStream(streams[p], S, rules, shuffle_plan, random, StreamWalk::kLeaves);
  ComputeLeafBase<S>(p);
  const int count = leaf_base.total[S];
  const int listed = std::min(count, kMostMoves);
  pr.move_count[p] = static_cast<int16_t>(listed);
  SetMobility(S, listed);
  pr.hi[p] = static_cast<int16_t>(-pr.lo[p - 1]);
  pr.lo[p] = static_cast<int16_t>(-pr.hi[p - 1]);
  pr.best[p] = LOSS_SCORE;
  if (listed < 1) {
    pr.value[p] = LOSS_SCORE;
    return true;
  }
  if (count > kMostMoves) return false;
  // The keys are looked at as any node of leaves looks at them.
  pr.move_index[p] = 1;
  if (--poll_countdown < 0) {
    poll_countdown = kPollEvery - 1;
    Poll();
  }
  if (!stopped) EdgeKingLeafMoves<S>(p);
  return true;
}

}  // namespace velmoran::search_parts
