#pragma once
// Both sides' move counts without touching the random source: for a whole level, and for
// the leaves below one node, where a move without a capture changes only three lines.
#include <cstdint>

namespace velmoran {

// The number of legal moves of `side` on `level`, uncapped.
int CountMovesQuietly(int level, int side);

// The moves of each side along every row and column of a node's level (side 1 and 2;
// BLACK's before the throne is taken off).
struct LineCounts {
  bool valid = false;  // counted for the node now being searched
  int8_t row[3][10];
  int8_t col[3][10];
  int total[3];
};
void CountLines(int level, LineCounts& counts);
// Both sides' counts (uncapped) on `level`, which is the counted `node_level` with one move
// made from (fr, fc) to (tr, tc).
void CountAfterMove(const LineCounts& counts, int node_level, int level, int fr, int fc, int tr,
                    int tc, int& white, int& black);

}  // namespace velmoran
