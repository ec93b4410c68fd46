#pragma once
// The game record's working levels (BoardStack) played on the fast board: each operation
// reads a level's cells into a board, runs the rules there, and writes back the cells and
// header cells the rules changed, so a level reads exactly as the step-by-step rules
// would leave it.
#include <functional>
#include <vector>

#include "core/board.h"
#include "rules/fast_board.h"
#include "rules/perft.h"

namespace velmoran {

// The record's board size, throne and KingAssists.
fast_board::Rules GameRules();
// The fast board of a level's cells, with the header's king square.
fast_board::Board LevelBoard(int level);

// Fills MoveList(level) and MoveCount(level) for LevelSide(level), drawing from the game's
// random source.
void GenerateMoves(int level);
// The count GenerateMoves(level) would leave for `side`, without the list; the same draws.
int CountLegalMoves(int level, int side);
bool IsLegalMove(int level, int side, int from_row, int from_col, int to_row, int to_col);
// Plays a legal move for `side` on `level` and applies its one capture: the moved piece's
// squares, the captured square and the header's counts and king change, nothing else.
void MakeMove(int level, int side, int from_row, int from_col, int to_row, int to_col);

// Move sequences from the game position (GameBoard, SideToMove, loaded into level 0), drawing
// from the game's random source.
uint64_t Perft(int depth);
std::vector<PerftBranch> PerftDivide(
    int depth, const std::function<void(size_t done, size_t total)>& counted = {});

}  // namespace velmoran
