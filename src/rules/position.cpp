/*
 * Builds, counts, copies and updates positions whose squares are indexed from 1 and whose row 0 is
 * a header with piece counts and the king's square. A move on cells is not worked out here: the
 * cells become a fast board, which finds the capture, and its undo record then tells which cells
 * and header entries to change. The header's king square overrides the one found from the squares,
 * so it must be current before a move is played.
 */
#include "rules/position.h"

#include <algorithm>

namespace velmoran {

Position InitialPosition() {
  Position b{};
  // The 9 x 9 layout, whatever the board size.
  constexpr int kWhite[8][2] = {{3, 5}, {4, 5}, {6, 5}, {7, 5}, {5, 3}, {5, 4}, {5, 6}, {5, 7}};
  constexpr int kBlack[16][2] = {{1, 4}, {1, 5}, {1, 6}, {2, 5}, {9, 4}, {9, 5}, {9, 6}, {8, 5},
                                 {4, 1}, {5, 1}, {6, 1}, {5, 2}, {4, 9}, {5, 9}, {6, 9}, {5, 8}};
  for (const auto& sq : kWhite) b[sq[0]][sq[1]] = WHITE_MAN;
  b[5][5] = WHITE_KING;
  for (const auto& sq : kBlack) b[sq[0]][sq[1]] = BLACK_MAN;
  CountPieces(b, 9, 9);
  return b;
}

void CountPieces(Position& b, int rows, int cols) {
  int white = 0;
  int black = 0;
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) {
      const int code = b[r][c];
      // The sign alone picks the side below, so a nonzero code that is no piece must be skipped
      // first or it would count for one.
      if (IsNoPiece(code)) continue;
      white += code < 0;
      black += code > 0;
    }
  b[0][WHITE_COUNT] = static_cast<int16_t>(white);
  b[0][BLACK_COUNT] = static_cast<int16_t>(black);
}

void RecountHeader(Position& p, int rows, int cols) {
  int white = 0;
  int black = 0;
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) {
      const int code = p[r][c];
      white += IsPieceOf(WHITE, code);
      black += IsPieceOf(BLACK, code);
      // A later king overwrites an earlier one: kings on (2, 7) and (5, 1) leave row 5, column 1.
      if (IsKing(code)) {
        p[0][KING_ROW] = static_cast<int16_t>(r);
        p[0][KING_COL] = static_cast<int16_t>(c);
      }
    }
  p[0][0] = 0;
  p[0][WHITE_COUNT] = static_cast<int16_t>(white);
  p[0][BLACK_COUNT] = static_cast<int16_t>(black);
}

void CopySquares(const Position& from, Position& to, int rows, int cols) {
  if (rows == 9 && cols == 9) {
    to = from;
    return;
  }
  to[0] = from[0];
  // The extra cell is column 0: with 7 columns, cells 0 to 7 are copied. Cells of `to` beyond the
  // board's size keep their old values.
  for (int r = 1; r <= rows; ++r) std::copy_n(from[r].begin(), cols + 1, to[r].begin());
}

fast_board::Board BoardOfCells(const Position& p, const fast_board::Rules& rules) {
  fast_board::Board board = fast_board::FromPosition(p, rules);
  if (board.king_row_at != p[0][KING_ROW] || board.king_col_at != p[0][KING_COL]) {
    board.king_row_at = p[0][KING_ROW];
    board.king_col_at = p[0][KING_COL];
    // Closeness is measured to the king's square, so a value worked out for the other king must
    // not be used.
    board.closeness_known = false;
  }
  return board;
}

void PlayOnCells(Position& p, const fast_board::Rules& rules, int side, int fr, int fc, int tr,
                 int tc) {
  fast_board::Board board = BoardOfCells(p, rules);
  fast_board::Undo undo;
  fast_board::MakeMove(board, rules, side, fr, fc, tr, tc, undo);
  auto& header = p[0];
  if (undo.piece_king) {
    header[KING_ROW] = static_cast<int16_t>(tr);
    header[KING_COL] = static_cast<int16_t>(tc);
  }
  p[tr][tc] = p[fr][fc];
  p[fr][fc] = EMPTY;
  // Rows start at 1, so a captured row of 0 means that nothing was taken.
  if (undo.captured_row == 0) return;
  p[undo.captured_row][undo.captured_col] = EMPTY;
  if (undo.captured_king) {
    header[KING_ROW] = 0;
    header[KING_COL] = 0;
  }
  // The header's count goes down by one, as the position's header had it.
  int16_t& count = header[undo.captured_side == WHITE ? WHITE_COUNT : BLACK_COUNT];
  // The header's count is taken as it stands and may be lower than the squares show, hence the
  // floor at 0.
  if (--count < 0) count = 0;
}

}  // namespace velmoran
