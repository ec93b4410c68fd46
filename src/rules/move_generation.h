#pragma once
// Legal moves: the legality test and the shuffled move list of a level.
#include <cstdint>

namespace velmoran {

bool IsLegalMove(int level, int side, int from_row, int from_col, int to_row, int to_col);
// order(i) = i for i = 1..n, then n random swaps (two draws each).
void ShuffleOrder(int16_t* order, int n);
// Fills MoveList(level) and MoveCount(level) for LevelSide(level).
void GenerateMoves(int level);
// The count GenerateMoves(level) would leave for `side` (at most 288), without building
// the list; consumes exactly the random draws that GenerateMoves would.
int CountLegalMoves(int level, int side);

}  // namespace velmoran
