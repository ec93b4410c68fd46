#pragma once
// Legal moves on the fast board: the shuffled move list of a side and its count.
#include <cstdint>

#include "core/board.h"
#include "core/random_source.h"
#include "rules/fast_board.h"

namespace velmoran {

// order(i) = i for i = 1..n, then n random swaps (two draws each).
void ShuffleOrder(int16_t* order, int n, RandomSource& random);
// Lists the moves of `side` in slots 1.. of `list` (its slot 0 takes the count, at most
// 288) in the order the shuffles of rows, columns and targets give; returns the count.
int GenerateMoves(const fast_board::Board& board, const fast_board::Rules& rules, int side,
                  RandomSource& random, MoveListSlots& list);
// The count GenerateMoves would return, without building the list; consumes exactly the
// random draws that GenerateMoves would.
int CountLegalMoves(const fast_board::Board& board, const fast_board::Rules& rules, int side,
                    RandomSource& random);

}  // namespace velmoran
