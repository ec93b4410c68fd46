#pragma once
// The one fast board of the rules: occupancy masks per row and column, the pieces of each
// side and the kings, and the header the evaluation reads (piece counts, the king's
// square). A move is made by flipping its bits and taken back from a small undo record,
// so neither the search nor a move count ever copies a position. The game's moves, the
// move lists, the legality test and the captures all run on it.
//
// Bit c of a row mask is column c, bit r of a column mask is row r; only the squares
// 1..rows x 1..cols are ever set.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/board.h"
#include "rules/bit_count.h"
#include "rules/line_moves.h"

namespace velmoran::fast_board {

// What a game keeps fixed: the board's size, the throne and the rule option.
struct Rules {
  int rows = 9;
  int cols = 9;
  int throne_row = 5;
  int throne_col = 5;
  bool throne_on_board = true;
  bool king_assists = false;
  // Squares past a short line's end, set in the occupancy of a line in the form the
  // move-count table reads (square 1 in bit 0).
  uint32_t past_row_end = 0;
  uint32_t past_col_end = 0;

  bool OnBoard(int row, int col) const {
    return row >= 1 && row <= rows && col >= 1 && col <= cols;
  }
};

// Lines 1..9 of a board; sixteen entries, so that all of them fit one vector of the
// processor (entries past the board's lines stay 0).
using Lines = std::array<uint16_t, 16>;

// 3^(i - 1) for square i of a line: the square's digit in the move-count table's index.
inline constexpr std::array<uint16_t, 11> kPow3 = {0, 1, 3, 9, 27, 81, 243, 729, 2187, 6561, 19683};

struct Board {
  Lines occupied_row{};  // anything but EMPTY: pieces, BLOCKED and unknown codes
  Lines occupied_col{};
  std::array<Lines, 3> side_row{};  // side_row[WHITE], side_row[BLACK]; [0] stays empty
  std::array<Lines, 3> side_col{};
  Lines king_row{};  // a king of either side
  Lines king_col{};
  // The same lines as digits of the move-count table (kLineMoves): the occupied squares
  // with the squares past the line's end, and each side's pieces.
  Lines occupied_row_digits{};
  Lines occupied_col_digits{};
  std::array<Lines, 3> side_row_digits{};
  std::array<Lines, 3> side_col_digits{};
  std::array<int, 3> count{};  // pieces of each side, the king among WHITE's
  int king_row_at = 0;         // the header's king square; 0, 0 once captured
  int king_col_at = 0;
  // BLACK's closeness to the header's king square, while `closeness_known`.
  int closeness = 0;
  bool closeness_known = false;
};

// What a move changed, for taking it back.
struct Undo {
  int8_t from_row = 0, from_col = 0, to_row = 0, to_col = 0;
  int8_t piece_side = 0;
  bool piece_king = false;
  int8_t captured_row = 0;  // 0: nothing was captured
  int8_t captured_col = 0;
  int8_t captured_side = 0;
  bool captured_king = false;
  std::array<int, 3> count{};  // kept by a capture only: nothing else changes the counts
  int king_row_at = 0;
  int king_col_at = 0;
  int closeness = 0;
  bool closeness_known = false;
};

inline uint32_t Bit(int i) {
  return 1u << i;
}

using velmoran::Span;

// A line's occupancy with walls: bit 0 and every bit past the last square set, so that
// every walk from a square stops within the word.
inline uint32_t Walled(uint32_t occupied, int length) {
  return occupied | 1u | (~0u << (length + 1));
}

// The squares reachable from `at` along a walled line, `at` itself excluded.
inline uint32_t Reach(uint32_t walled, int at) {
  const int low_stop = std::bit_width(walled & ((1u << at) - 1)) - 1;
  const int high_stop = std::countr_zero(walled & (~0u << (at + 1)));
  return ((1u << high_stop) - 1) & ~((2u << low_stop) - 1) & ~(1u << at);
}

Rules MakeRules(int rows, int cols, int throne_row, int throne_col, bool king_assists);
// The masks of a position's squares and its header, recounted as a working ply is.
Board FromPosition(const Position& position, const Rules& rules);
// The squares of the board as cells: pieces from the masks, other occupied squares with
// the code they have in `fixed` (squares no piece ever enters), and the header.
Position ToPosition(const Board& board, const Position& fixed, const Rules& rules);

// The header's king square from the masks: the last king in row-major order; a board
// without a king keeps the square it had.
void RecountKing(Board& board, const Rules& rules);

// Plays a legal move for `side` and applies its one capture.
void MakeMove(Board& board, const Rules& rules, int side, int from_row, int from_col, int to_row,
              int to_col, Undo& undo);
void UndoMove(Board& board, const Undo& undo);

// The captures a piece of `side` standing on (row, col) makes, as the board stands (the
// mover already on its square): the column (row search) or row (column search) of the
// enclosed piece of the kind (1 a man, 100 the king) beside it, or 0; and the king
// enclosed on one line with both its neighbours on the other line hemming it in.
int RowCapture(const Board& b, const Rules& rules, int side, int row, int col, int kind);
int ColumnCapture(const Board& b, const Rules& rules, int side, int row, int col, int kind);
bool KingEnclosed(const Board& b, const Rules& rules, int side, int row, int col, int& king_row,
                  int& king_col);

// A move of a piece of `side` from its square along an empty line to an empty square
// (for BLACK not the throne); squares off the board are never legal.
bool IsLegalMove(const Board& b, const Rules& rules, int side, int from_row, int from_col,
                 int to_row, int to_col);

// The board's own agreement: rows and columns describe the same squares, the digits the
// same lines, the counts the pieces, the header's king a king (while any king stands), and
// a known closeness the one counted afresh. Debug builds check it after every make and
// unmake; it is false, never aborting, in any build.
bool HoldsInvariants(const Board& b);

// The moves of a side's pieces along a row or a column.
inline int RowMoves(const Board& b, int r, int side) {
  return kLineMoves[b.occupied_row_digits[r] + b.side_row_digits[side][r]];
}
inline int ColMoves(const Board& b, int c, int side) {
  return kLineMoves[b.occupied_col_digits[c] + b.side_col_digits[side][c]];
}

// BLACK pieces whose reach includes the empty throne (each has one move fewer), from the
// throne's row and column alone.
int BlackPiecesReachingThrone(const Rules& rules, uint32_t throne_row_occupied,
                              uint32_t throne_row_black, uint32_t throne_col_occupied,
                              uint32_t throne_col_black);
inline int BlackPiecesReachingThrone(const Board& b, const Rules& rules) {
  if (!rules.throne_on_board) return 0;
  return BlackPiecesReachingThrone(
      rules, b.occupied_row[rules.throne_row], b.side_row[BLACK][rules.throne_row],
      b.occupied_col[rules.throne_col], b.side_col[BLACK][rules.throne_col]);
}

// The number of legal moves of `side`, uncapped.
int CountMoves(const Board& b, const Rules& rules, int side);

// BLACK's pull towards the king for one man, by its distance in rows and in columns:
// 1000 beside the king, otherwise 280 less ten a step, less 500 more on the king's lines.
inline constexpr std::array<std::array<int16_t, 10>, 10> kCloseness = [] {
  std::array<std::array<int16_t, 10>, 10> t{};
  for (int dr = 0; dr < 10; ++dr) {
    for (int dc = 0; dc < 10; ++dc) {
      const int d = dr + dc;
      t[dr][dc] =
          static_cast<int16_t>(d == 1 ? 1000 : 280 - 10 * d - (dr == 0 || dc == 0 ? 500 : 0));
    }
  }
  return t;
}();
inline int ClosenessTerm(int r, int c, int king_row, int king_col) {
  const int dr = r > king_row ? r - king_row : king_row - r;
  const int dc = c > king_col ? c - king_col : king_col - c;
  return kCloseness[dr][dc];
}
// BLACK's closeness to a king on (king_row, king_col), in vector lanes (a lane a line):
// every man's 280 less ten a step in rows and in columns, less 500 on the king's lines
// (once for a piece on the king's square itself), and 1230 more for the four beside it.
[[gnu::always_inline]] inline int Closeness(const Board& b, const Rules&, int king_row,
                                            int king_col) {
  using Lanes = int16_t __attribute__((vector_size(32)));
  Lanes by_row, by_col;
  std::memcpy(&by_row, b.side_row[BLACK].data(), sizeof by_row);
  std::memcpy(&by_col, b.side_col[BLACK].data(), sizeof by_col);
  const auto count = [](Lanes& x) {
    x = x - ((x >> 1) & 0x5555);
    x = (x & 0x3333) + ((x >> 2) & 0x3333);
    x = (x + (x >> 4)) & 0x0f0f;
    x = (x + (x >> 8)) & 0x1f;
  };
  count(by_row);
  count(by_col);
  const Lanes lane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  const Lanes dr = lane - static_cast<int16_t>(king_row);
  const Lanes dc = lane - static_cast<int16_t>(king_col);
  Lanes steps = by_row * (dr < 0 ? -dr : dr) + by_col * (dc < 0 ? -dc : dc);
  Lanes men = by_row;
  steps +=
      __builtin_shufflevector(steps, steps, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7);
  men += __builtin_shufflevector(men, men, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1, 2, 3, 4, 5, 6, 7);
  steps += __builtin_shufflevector(steps, steps, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3);
  men += __builtin_shufflevector(men, men, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3);
  steps += __builtin_shufflevector(steps, steps, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1);
  men += __builtin_shufflevector(men, men, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1);
  const int all_steps = static_cast<int16_t>(steps[0] + steps[1]);
  const int all_men = static_cast<int16_t>(men[0] + men[1]);
  const uint32_t row = b.side_row[BLACK][king_row];
  const uint32_t col = b.side_col[BLACK][king_col];
  const uint32_t row_bit = 1u << king_col;
  const uint32_t col_bit = 1u << king_row;
  const int on_lines = LineBits(row) + LineBits(col) - static_cast<int>((row & row_bit) != 0);
  const int beside = LineBits(row & ((row_bit << 1) | (row_bit >> 1))) +
                     LineBits(col & ((col_bit << 1) | (col_bit >> 1)));
  return 280 * all_men - 10 * all_steps - 500 * on_lines + 1230 * beside;
}

// Sum of the set bit indices of a line mask (bits 0..9).
inline constexpr std::array<uint8_t, 1024> kIndexSum = [] {
  std::array<uint8_t, 1024> t{};
  for (int m = 1; m < 1024; ++m)
    t[m] = static_cast<uint8_t>(t[m & (m - 1)] + std::countr_zero(unsigned(m)));
  return t;
}();
// The distances along a line from square `at` to the squares of a mask, summed.
inline int LineDistance(uint32_t men, int at) {
  const uint32_t lo = men & ((1u << at) - 1);
  const uint32_t hi = men & ~((2u << at) - 1) & 1023u;
  return at * LineBits(lo) - kIndexSum[lo] + kIndexSum[hi] - at * LineBits(hi);
}
// BLACK's closeness to the header's king square, counted once and then kept by the moves.
// Inlined, so that the nodes of leaves' builds count it with their own instructions.
[[gnu::always_inline]] inline int KnownCloseness(Board& b, const Rules& rules) {
  if (!b.closeness_known) {
    b.closeness = Closeness(b, rules, b.king_row_at, b.king_col_at);
    b.closeness_known = true;
  }
  return b.closeness;
}
// Roads from the king to the edge with no piece of either side on them, from the pieces
// of the king's row and column.
inline int OpenRoads(const Rules& rules, uint32_t row_pieces, uint32_t col_pieces, int kr, int kc) {
  return ((col_pieces & Span(1, kr - 1)) == 0) + ((col_pieces & Span(kr + 1, rules.rows)) == 0) +
         ((row_pieces & Span(1, kc - 1)) == 0) + ((row_pieces & Span(kc + 1, rules.cols)) == 0);
}

}  // namespace velmoran::fast_board
