#pragma once
// The game record's working positions (BoardStack, one a ply) played on the fast board:
// each operation reads a ply's cells into a board, runs the rules there, and writes back
// the cells and header cells the rules changed, so a ply reads exactly as the step-by-step
// rules would leave it.
#include <functional>
#include <vector>

#include "core/board.h"
#include "rules/fast_board.h"
#include "rules/perft.h"

namespace velmoran {

// The record's board size, throne and KingAssists.
fast_board::Rules GameRules();
// The fast board of a ply's cells, with the header's king square.
fast_board::Board PlyBoard(int ply);

// Fills MoveList(ply) and MoveCount(ply) for LevelSide(ply), drawing from the game's random
// source.
void GenerateMoves(int ply);
// The count GenerateMoves(ply) would leave for `side`, without the list; the same draws.
int CountLegalMoves(int ply, int side);
bool IsLegalMove(int ply, int side, int from_row, int from_col, int to_row, int to_col);
// Plays a legal move for `side` on `ply` and applies its one capture: the moved piece's
// squares, the captured square and the header's counts and king change, nothing else.
void MakeMove(int ply, int side, int from_row, int from_col, int to_row, int to_col);

// Move sequences from the game position (GameBoard, SideToMove, loaded into ply 0), drawing
// from the game's random source.
uint64_t Perft(int depth);
std::vector<PerftBranch> PerftDivide(
    int depth, const std::function<void(size_t done, size_t total)>& counted = {});

}  // namespace velmoran
