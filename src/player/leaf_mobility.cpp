/*
 * Counts legal moves from the occupancy words of FastLevels, one line at a time. CountMovesQuietly
 * covers a whole level; for leaves below one node, CountLines stores each line's count and
 * CountAfterMove recounts just the lines a move changed, so CountLines must run on that node
 * first. The line counts treat the throne as an ordinary square, and BLACK's total is corrected
 * for it afterwards.
 */
#include "player/leaf_mobility.h"

#include <bit>

#include "core/board.h"
#include "core/game_state.h"
#include "rules/fast_board.h"
#include "rules/line_moves.h"
#include "rules/position.h"

namespace velmoran {
namespace {

// The walls make a scan in either direction find a stop: for length 9 they are bit 0 and the bits
// from 10 up.
uint32_t Walled(uint32_t occupied, int length) {
  return occupied | 1u | (~0u << (length + 1));
}

// Squares past a short line's end stop a piece like occupied ones.
uint32_t PastEnd(int length) {
  // Here square 1 is bit 0. For length 7 this gives 511 & ~127 = 384, bits 7 and 8; for length 9
  // it gives 0.
  return 511u & ~((1u << length) - 1);
}

[[gnu::always_inline]] inline int RowMoves(const FastLevel& f, int r, bool white) {
  const auto& own = white ? f.white_row : f.black_row;
  return LineMoves((f.occupied_row[r] >> 1) | PastEnd(Game.Cols), own[r] >> 1);
}

[[gnu::always_inline]] inline int ColMoves(const FastLevel& f, int c, bool white) {
  const auto& own = white ? f.white_col : f.black_col;
  return LineMoves((f.occupied_col[c] >> 1) | PastEnd(Game.Rows), own[c] >> 1);
}

// BLACK pieces whose reach includes the empty throne: each has one move fewer.
int BlackPiecesReachingThrone(const FastLevel& f) {
  const int tr = Game.ThroneRow;
  const int tc = Game.ThroneCol;
  if (!IsOnBoard(tr, tc)) return 0;
  // The line counts already stop at an occupied throne, so there is no move to take off.
  if ((f.occupied_row[tr] >> tc & 1u) != 0) return 0;
  const uint32_t row = Walled(f.occupied_row[tr], Game.Cols);
  const uint32_t col = Walled(f.occupied_col[tc], Game.Rows);
  // Nearest piece on each side of the throne. With the throne at column 5 and a piece at 2, the
  // masked word has bits 0 and 2, its width is 3 and left is 2. A result of 0, or one past the
  // length, is the wall and is skipped below.
  const int left = std::bit_width(row & ((1u << tc) - 1)) - 1;
  const int right = std::countr_zero(row & (~0u << (tc + 1)));
  const int up = std::bit_width(col & ((1u << tr) - 1)) - 1;
  const int down = std::countr_zero(col & (~0u << (tr + 1)));
  int n = 0;
  if (left >= 1) n += f.black_row[tr] >> left & 1u;
  if (right <= Game.Cols) n += f.black_row[tr] >> right & 1u;
  if (up >= 1) n += f.black_row[up] >> tc & 1u;
  if (down <= Game.Rows) n += f.black_row[down] >> tc & 1u;
  return n;
}

}  // namespace

int CountMovesQuietly(int level, int side) {
  if (side != WHITE && side != BLACK) return 0;
  const FastLevel& f = FastLevels[level];
  const bool white = side == WHITE;
  int total = 0;
  for (int r = 1; r <= Game.Rows; ++r) total += RowMoves(f, r, white);
  for (int c = 1; c <= Game.Cols; ++c) total += ColMoves(f, c, white);
  if (!white) total -= BlackPiecesReachingThrone(f);
  return total;
}

void CountLines(int level, LineCounts& counts) {
  const FastLevel& f = FastLevels[level];
  int white = 0;
  int black = 0;
  for (int r = 1; r <= Game.Rows; ++r) {
    white += counts.row[WHITE][r] = static_cast<int8_t>(RowMoves(f, r, true));
    black += counts.row[BLACK][r] = static_cast<int8_t>(RowMoves(f, r, false));
  }
  for (int c = 1; c <= Game.Cols; ++c) {
    white += counts.col[WHITE][c] = static_cast<int8_t>(ColMoves(f, c, true));
    black += counts.col[BLACK][c] = static_cast<int8_t>(ColMoves(f, c, false));
  }
  counts.total[WHITE] = white;
  // The throne is not yet taken off here, because the move to a leaf can change which BLACK pieces
  // reach it.
  counts.total[BLACK] = black;
  counts.valid = true;
}

void CountAfterMove(const LineCounts& counts, int node_level, int level, int fr, int fc, int tr,
                    int tc, int& white, int& black) {
  const FastLevel& f = FastLevels[level];
  const auto& was = Game.BoardStack[node_level][0];
  const auto& now = Game.BoardStack[level][0];
  if (was[WHITE_COUNT] != now[WHITE_COUNT] || was[BLACK_COUNT] != now[BLACK_COUNT]) {
    // A capture (the king's too: it counts as a WHITE piece) emptied a square beside the
    // move: count every line.
    white = CountMovesQuietly(level, WHITE);
    black = CountMovesQuietly(level, BLACK);
    return;
  }
  // Without a capture only the move's own row or column and the two lines across it
  // changed their squares.
  white = counts.total[WHITE];
  black = counts.total[BLACK];
  // Swaps a line's stored count for its count on the new level.
  const auto recount_row = [&](int r) {
    white += RowMoves(f, r, true) - counts.row[WHITE][r];
    black += RowMoves(f, r, false) - counts.row[BLACK][r];
  };
  const auto recount_col = [&](int c) {
    white += ColMoves(f, c, true) - counts.col[WHITE][c];
    black += ColMoves(f, c, false) - counts.col[BLACK][c];
  };
  // A move from (3, 5) to (3, 8) recounts row 3 and columns 5 and 8. The three lines differ, so no
  // change is added twice.
  if (fr == tr) {
    recount_row(fr);
    recount_col(fc);
    recount_col(tc);
  } else {
    recount_col(fc);
    recount_row(fr);
    recount_row(tr);
  }
  // Needed on this path only: after a capture, CountMovesQuietly has already made the correction.
  black -= BlackPiecesReachingThrone(f);
}

}  // namespace velmoran
