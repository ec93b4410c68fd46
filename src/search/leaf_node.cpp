// The nodes of leaves: a node of the last interior ply from its move generation to its
// value, built for each instruction set the processor may have.
#include <algorithm>

#include "search/edge_king_leaves.h"
#include "search/leaf_base_build.h"
#include "search/leaf_walk.h"
#include "search/machine_state.h"
#include "search/move_stream.h"

namespace velmoran::search_parts {

// A node of the last interior ply, whose replies are leaves, from its move generation to
// its value; false when it has more moves than a list holds, which TryMoves walks instead.
template <int S>
[[gnu::always_inline]] inline bool MachineState::LeafNode(int p) {
  if (!KingOffEdge(board, rules)) return EdgeKingLeafNode<S>(p);
  SearchProgress& pr = progress;
  // The leaf base before the shuffles (it reads no draw): the processor then takes up the
  // shuffles' long vector arithmetic while the base's table reads are still under way.
  ComputeLeafBase<S>(p);
  CaptureLandings<S>(board, rules, leaf_base);
  StartStream(streams[p], S, rules, shuffle_plan, random, StreamWalk::kLeaves);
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
  // A node of leaves takes a microsecond or two: the keys are looked at once as it
  // starts, counted with the moves tried above it, and not between its leaves.
  pr.move_index[p] = 1;
  if (--poll_countdown < 0) {
    poll_countdown = kPollEvery - 1;
    Poll();
  }
  // A stop leaves the node with nothing scored.
  if (!stopped) FastLeafMoves<S>(p);
  return true;
}

// The nodes of leaves are nearly all of the search's work: they are built once for the
// processor's own instruction set (bit counts and scans, BMI2 shifts, AVX2 or AVX-512
// lanes; the order maps' byte shuffles from SSSE3 on) and once for any x86-64, and the
// program takes the one its processor has.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VELMORAN_LEAF_NODE_CLONES                                                                \
  __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "arch=x86-64-v2", "default"), \
                 flatten))
#else
#define VELMORAN_LEAF_NODE_CLONES __attribute__((flatten))
#endif

VELMORAN_LEAF_NODE_CLONES bool MachineState::WhiteLeafNode(int p) {
  return LeafNode<WHITE>(p);
}

VELMORAN_LEAF_NODE_CLONES bool MachineState::BlackLeafNode(int p) {
  return LeafNode<BLACK>(p);
}

#undef VELMORAN_LEAF_NODE_CLONES

}  // namespace velmoran::search_parts
