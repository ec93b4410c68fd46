#include "rules/fast_board.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>

#include "rules/bit_count.h"

namespace velmoran::fast_board {
namespace {

constexpr int kKing = 100;

// The square beside `at` on a line that holds an enemy piece of the kind with a serving
// piece of the mover beyond it, the lower side first; 0 when there is none. The far piece
// must be the mover's; a king serves only when it may assist.
int EnclosedOnLine(const Rules& rules, uint32_t own, uint32_t opp, uint32_t kings, int at,
                   int kind) {
  const uint32_t far = rules.king_assists ? own : own & ~kings;
  const uint32_t mid = kind == kKing ? opp & kings : opp & ~kings;
  if ((((far << 2) & (mid << 1)) >> at & 1u) != 0) return at - 1;
  if ((((far >> 2) & (mid >> 1)) >> at & 1u) != 0) return at + 1;
  return 0;
}

// A neighbour of the king on the other line hems it in when it is off the board, a
// piece of the mover, or the throne.
bool HemsKing(const Board& b, const Rules& rules, int side, int row, int col) {
  return !rules.OnBoard(row, col) || (b.side_row[side][row] >> col & 1u) != 0 ||
         (row == rules.throne_row && col == rules.throne_col);
}

// Puts a piece on an empty square (Sign 1) or takes it off (Sign -1).
template <int Sign>
[[gnu::always_inline]] inline void FlipSquare(Board& b, int row, int col, int side, bool king) {
  const auto cb = static_cast<uint16_t>(Bit(col));
  const auto rb = static_cast<uint16_t>(Bit(row));
  b.occupied_row[row] ^= cb;
  b.occupied_col[col] ^= rb;
  b.side_row[side][row] ^= cb;
  b.side_col[side][col] ^= rb;
  const int in_row = Sign * kPow3[col];
  const int in_col = Sign * kPow3[row];
  b.occupied_row_digits[row] = static_cast<uint16_t>(b.occupied_row_digits[row] + in_row);
  b.occupied_col_digits[col] = static_cast<uint16_t>(b.occupied_col_digits[col] + in_col);
  b.side_row_digits[side][row] = static_cast<uint16_t>(b.side_row_digits[side][row] + in_row);
  b.side_col_digits[side][col] = static_cast<uint16_t>(b.side_col_digits[side][col] + in_col);
  if (king) {
    b.king_row[row] ^= cb;
    b.king_col[col] ^= rb;
  }
}

// A piece of side Side taken from one square and put on another: with the side a
// constant, every line the two squares touch is a fixed offset from the board.
template <int Side>
[[gnu::always_inline]] inline void ShiftPiece(Board& b, int fr, int fc, int tr, int tc, bool king) {
  FlipSquare<-1>(b, fr, fc, Side, king);
  FlipSquare<1>(b, tr, tc, Side, king);
}

// Takes the piece on (row, col); the counts are kept in the undo record here, as only a
// capture changes them.
[[gnu::always_inline]] inline void Capture(Board& b, int row, int col, Undo& undo) {
  undo.count = b.count;
  undo.captured_row = static_cast<int8_t>(row);
  undo.captured_col = static_cast<int8_t>(col);
  undo.captured_side = static_cast<int8_t>((b.side_row[WHITE][row] >> col & 1u) ? WHITE : BLACK);
  undo.captured_king = (b.king_row[row] >> col & 1u) != 0;
  FlipSquare<-1>(b, row, col, undo.captured_side, undo.captured_king);
  if (undo.captured_side == BLACK && b.closeness_known) {
    b.closeness -= ClosenessTerm(row, col, b.king_row_at, b.king_col_at);
  }
}

}  // namespace

int RowCapture(const Board& b, const Rules& rules, int side, int row, int col, int kind) {
  return EnclosedOnLine(rules, b.side_row[side][row], b.side_row[Opponent(side)][row],
                        b.king_row[row], col, kind);
}

int ColumnCapture(const Board& b, const Rules& rules, int side, int row, int col, int kind) {
  return EnclosedOnLine(rules, b.side_col[side][col], b.side_col[Opponent(side)][col],
                        b.king_col[col], row, kind);
}

// The king enclosed by the piece landing on (row, col): first along the row, then along
// the column, each time with both neighbours on the other line hemming it.
bool KingEnclosed(const Board& b, const Rules& rules, int side, int row, int col, int& king_row,
                  int& king_col) {
  if (const int kc = RowCapture(b, rules, side, row, col, kKing); kc != 0) {
    if (HemsKing(b, rules, side, row - 1, kc) && HemsKing(b, rules, side, row + 1, kc)) {
      king_row = row;
      king_col = kc;
      return true;
    }
  }
  if (const int kr = ColumnCapture(b, rules, side, row, col, kKing); kr != 0) {
    if (HemsKing(b, rules, side, kr, col - 1) && HemsKing(b, rules, side, kr, col + 1)) {
      king_row = kr;
      king_col = col;
      return true;
    }
  }
  return false;
}

Rules MakeRules(int rows, int cols, int throne_row, int throne_col, bool king_assists) {
  Rules r;
  r.rows = rows;
  r.cols = cols;
  r.throne_row = throne_row;
  r.throne_col = throne_col;
  r.throne_on_board = r.OnBoard(throne_row, throne_col);
  r.king_assists = king_assists;
  r.past_row_end = 511u & ~((1u << cols) - 1);
  r.past_col_end = 511u & ~((1u << rows) - 1);
  return r;
}

Board FromPosition(const Position& p, const Rules& rules) {
  Board b;
  for (int r = 1; r <= rules.rows; ++r) {
    for (int c = 1; c <= rules.cols; ++c) {
      const int code = p[r][c];
      if (code == EMPTY) continue;
      const auto cb = static_cast<uint16_t>(Bit(c));
      const auto rb = static_cast<uint16_t>(Bit(r));
      b.occupied_row[r] |= cb;
      b.occupied_col[c] |= rb;
      const int side = IsPieceOf(WHITE, code) ? WHITE : IsPieceOf(BLACK, code) ? BLACK : 0;
      if (side != 0) {
        b.side_row[side][r] |= cb;
        b.side_col[side][c] |= rb;
        ++b.count[side];
      }
      if (code == WHITE_KING || code == BLACK_KING) {
        b.king_row[r] |= cb;
        b.king_col[c] |= rb;
      }
    }
  }
  for (int r = 1; r <= rules.rows; ++r) {
    b.occupied_row_digits[r] = kTernary[(b.occupied_row[r] >> 1) | rules.past_row_end];
    for (int side = WHITE; side <= BLACK; ++side) {
      b.side_row_digits[side][r] = kTernary[b.side_row[side][r] >> 1];
    }
  }
  for (int c = 1; c <= rules.cols; ++c) {
    b.occupied_col_digits[c] = kTernary[(b.occupied_col[c] >> 1) | rules.past_col_end];
    for (int side = WHITE; side <= BLACK; ++side) {
      b.side_col_digits[side][c] = kTernary[b.side_col[side][c] >> 1];
    }
  }
  b.king_row_at = p[0][KING_ROW];
  b.king_col_at = p[0][KING_COL];
  RecountKing(b, rules);
  return b;
}

Position ToPosition(const Board& b, const Position& fixed, const Rules& rules) {
  Position p{};
  for (int r = 1; r <= rules.rows; ++r) {
    for (int c = 1; c <= rules.cols; ++c) {
      const bool king = (b.king_row[r] >> c & 1u) != 0;
      if (b.side_row[WHITE][r] >> c & 1u) {
        p[r][c] = king ? WHITE_KING : WHITE_MAN;
      } else if (b.side_row[BLACK][r] >> c & 1u) {
        p[r][c] = king ? BLACK_KING : BLACK_MAN;
      } else if (b.occupied_row[r] >> c & 1u) {
        p[r][c] = fixed[r][c];
      }
    }
  }
  p[0][WHITE_COUNT] = static_cast<int16_t>(b.count[WHITE]);
  p[0][BLACK_COUNT] = static_cast<int16_t>(b.count[BLACK]);
  p[0][KING_ROW] = static_cast<int16_t>(b.king_row_at);
  p[0][KING_COL] = static_cast<int16_t>(b.king_col_at);
  return p;
}

void RecountKing(Board& b, const Rules& rules) {
  int king_row = 0;
  for (int r = 1; r <= rules.rows; ++r) {
    if (b.king_row[r] != 0) king_row = r;
  }
  if (king_row == 0) return;
  const int king_col = std::bit_width(static_cast<unsigned>(b.king_row[king_row])) - 1;
  if (king_row != b.king_row_at || king_col != b.king_col_at) b.closeness_known = false;
  b.king_row_at = king_row;
  b.king_col_at = king_col;
}

namespace {

// The one capture, if any, of a piece of Side that has just landed on (tr, tc): nothing
// without an enemy piece beside the landing square; otherwise men along the row (the
// lower side first), then along the column, then the king.
template <int Side>
[[gnu::always_inline]] inline void CaptureBy(Board& b, const Rules& rules, int tr, int tc,
                                             Undo& undo) {
  constexpr int opp = Opponent(Side);
  const uint32_t row_opp = b.side_row[opp][tr];
  const uint32_t col_opp = b.side_col[opp][tc];
  // Bits 0 and 2 from tc - 1 (tr - 1): the two squares beside the landing on the line.
  if ((((row_opp >> (tc - 1)) | (col_opp >> (tr - 1))) & 5u) == 0) return;
  const uint32_t next_to_row = Bit(tc - 1) | Bit(tc + 1);
  const uint32_t next_to_col = Bit(tr - 1) | Bit(tr + 1);
  const uint32_t row_kings = b.king_row[tr];
  const uint32_t col_kings = b.king_col[tc];
  const uint32_t row_own = b.side_row[Side][tr];
  const uint32_t col_own = b.side_col[Side][tc];
  const uint32_t row_far = rules.king_assists ? row_own : row_own & ~row_kings;
  const uint32_t col_far = rules.king_assists ? col_own : col_own & ~col_kings;
  const uint32_t row_men = row_opp & ~row_kings;
  const uint32_t col_men = col_opp & ~col_kings;
  int kr = 0, kc = 0;
  if ((((row_far << 2) & (row_men << 1)) >> tc & 1u) != 0) {
    Capture(b, tr, tc - 1, undo);
  } else if ((((row_far >> 2) & (row_men >> 1)) >> tc & 1u) != 0) {
    Capture(b, tr, tc + 1, undo);
  } else if ((((col_far << 2) & (col_men << 1)) >> tr & 1u) != 0) {
    Capture(b, tr - 1, tc, undo);
  } else if ((((col_far >> 2) & (col_men >> 1)) >> tr & 1u) != 0) {
    Capture(b, tr + 1, tc, undo);
  } else if (((row_opp & row_kings & next_to_row) | (col_opp & col_kings & next_to_col)) != 0 &&
             KingEnclosed(b, rules, Side, tr, tc, kr, kc)) {
    Capture(b, kr, kc, undo);
    b.king_row_at = 0;
    b.king_col_at = 0;
    b.closeness_known = false;
  } else {
    return;
  }
  int& count = b.count[opp];
  if (--count < 0) count = 0;
}

// The piece of PieceSide moved and the capture of the mover `side` made.
template <int PieceSide>
[[gnu::always_inline]] inline void MakeMoveOf(Board& b, const Rules& rules, int side, int fr,
                                              int fc, int tr, int tc, Undo& undo) {
  const bool king = (b.king_row[fr] >> fc & 1u) != 0;
  undo.piece_side = static_cast<int8_t>(PieceSide);
  undo.piece_king = king;
  ShiftPiece<PieceSide>(b, fr, fc, tr, tc, king);
  if (king) {
    b.king_row_at = tr;
    b.king_col_at = tc;
    b.closeness_known = false;
  } else if (PieceSide == BLACK && b.closeness_known) {
    b.closeness += ClosenessTerm(tr, tc, b.king_row_at, b.king_col_at) -
                   ClosenessTerm(fr, fc, b.king_row_at, b.king_col_at);
  }
  // Without the option a king move captures nothing.
  if (king && !rules.king_assists) return;
  if (side == WHITE) {
    CaptureBy<WHITE>(b, rules, tr, tc, undo);
  } else {
    CaptureBy<BLACK>(b, rules, tr, tc, undo);
  }
}

template <int PieceSide>
[[gnu::always_inline]] inline void UndoMoveOf(Board& b, const Undo& undo) {
  const bool king = undo.piece_king;
  ShiftPiece<PieceSide>(b, undo.to_row, undo.to_col, undo.from_row, undo.from_col, king);
}

}  // namespace

void MakeMove(Board& b, const Rules& rules, int side, int fr, int fc, int tr, int tc, Undo& undo) {
  undo.from_row = static_cast<int8_t>(fr);
  undo.from_col = static_cast<int8_t>(fc);
  undo.to_row = static_cast<int8_t>(tr);
  undo.to_col = static_cast<int8_t>(tc);
  undo.captured_row = 0;
  undo.king_row_at = b.king_row_at;
  undo.king_col_at = b.king_col_at;
  undo.closeness = b.closeness;
  undo.closeness_known = b.closeness_known;
  if ((b.side_row[WHITE][fr] >> fc & 1u) != 0) {
    MakeMoveOf<WHITE>(b, rules, side, fr, fc, tr, tc, undo);
  } else {
    MakeMoveOf<BLACK>(b, rules, side, fr, fc, tr, tc, undo);
  }
  assert(HoldsInvariants(b));
}

void UndoMove(Board& b, const Undo& undo) {
  if (undo.captured_row != 0) {
    FlipSquare<1>(b, undo.captured_row, undo.captured_col, undo.captured_side, undo.captured_king);
    b.count = undo.count;
  }
  if (undo.piece_side == WHITE) {
    UndoMoveOf<WHITE>(b, undo);
  } else {
    UndoMoveOf<BLACK>(b, undo);
  }
  b.king_row_at = undo.king_row_at;
  b.king_col_at = undo.king_col_at;
  b.closeness = undo.closeness;
  b.closeness_known = undo.closeness_known;
  assert(HoldsInvariants(b));
}

int BlackPiecesReachingThrone(const Rules& rules, uint32_t row_occupied, uint32_t row_black,
                              uint32_t col_occupied, uint32_t col_black) {
  const int tr = rules.throne_row;
  const int tc = rules.throne_col;
  if ((row_occupied >> tc & 1u) != 0) return 0;
  const uint32_t row = Walled(row_occupied, rules.cols);
  const uint32_t col = Walled(col_occupied, rules.rows);
  const int left = std::bit_width(row & ((1u << tc) - 1)) - 1;
  const int right = std::countr_zero(row & (~0u << (tc + 1)));
  const int up = std::bit_width(col & ((1u << tr) - 1)) - 1;
  const int down = std::countr_zero(col & (~0u << (tr + 1)));
  int n = 0;
  if (left >= 1) n += row_black >> left & 1u;
  if (right <= rules.cols) n += row_black >> right & 1u;
  if (up >= 1) n += col_black >> up & 1u;
  if (down <= rules.rows) n += col_black >> down & 1u;
  return n;
}

int CountMoves(const Board& b, const Rules& rules, int side) {
  if (side != WHITE && side != BLACK) return 0;
  int total = 0;
  for (int r = 1; r <= rules.rows; ++r) total += RowMoves(b, r, side);
  for (int c = 1; c <= rules.cols; ++c) total += ColMoves(b, c, side);
  if (side == BLACK) total -= BlackPiecesReachingThrone(b, rules);
  return total;
}

bool IsLegalMove(const Board& b, const Rules& rules, int side, int fr, int fc, int tr, int tc) {
  if (!rules.OnBoard(fr, fc) || !rules.OnBoard(tr, tc)) return false;
  if (side != WHITE && side != BLACK) return false;
  if ((b.side_row[side][fr] >> fc & 1u) == 0) return false;
  if ((b.occupied_row[tr] >> tc & 1u) != 0) return false;
  if (side == BLACK && tr == rules.throne_row && tc == rules.throne_col) return false;
  if ((fr == tr) == (fc == tc)) return false;  // a null move or a diagonal one
  // Every square strictly between the two is empty.
  if (fr == tr) {
    const uint32_t between = fc < tc ? Span(fc + 1, tc - 1) : Span(tc + 1, fc - 1);
    return (b.occupied_row[fr] & between) == 0;
  }
  const uint32_t between = fr < tr ? Span(fr + 1, tr - 1) : Span(tr + 1, fr - 1);
  return (b.occupied_col[fc] & between) == 0;
}

bool HoldsInvariants(const Board& b) {
  std::array<int, 3> pieces{};
  bool any_king = false;
  for (int i = 0; i < 16; ++i) {
    for (int j = 0; j < 16; ++j) {
      const bool inside = i >= 1 && i <= 9 && j >= 1 && j <= 9;
      const auto in_row = [&](const Lines& rows) { return (rows[i] >> j & 1u) != 0; };
      const auto in_col = [&](const Lines& cols) { return (cols[j] >> i & 1u) != 0; };
      const bool occupied = in_row(b.occupied_row);
      const bool white = in_row(b.side_row[WHITE]);
      const bool black = in_row(b.side_row[BLACK]);
      const bool king = in_row(b.king_row);
      if (occupied != in_col(b.occupied_col) || white != in_col(b.side_col[WHITE]) ||
          black != in_col(b.side_col[BLACK]) || king != in_col(b.king_col))
        return false;
      if ((occupied || white || black || king) && !inside) return false;
      if ((white && black) || ((white || black) && !occupied) || (king && !white && !black))
        return false;
      pieces[WHITE] += white;
      pieces[BLACK] += black;
      any_king = any_king || king;
    }
  }
  for (int i = 1; i <= 9; ++i) {
    for (int side = WHITE; side <= BLACK; ++side) {
      if (b.side_row_digits[side][i] != kTernary[b.side_row[side][i] >> 1] ||
          b.side_col_digits[side][i] != kTernary[b.side_col[side][i] >> 1])
        return false;
    }
  }
  if (b.side_row[0] != Lines{} || b.side_col[0] != Lines{}) return false;
  if (pieces[WHITE] != b.count[WHITE] || pieces[BLACK] != b.count[BLACK]) return false;
  // A captured king leaves 0, 0; a board with no king at all keeps the square it was given.
  if (any_king && b.king_row_at != 0 &&
      (b.king_row_at < 1 || b.king_row_at > 9 || b.king_col_at < 1 || b.king_col_at > 9 ||
       (b.king_row[b.king_row_at] >> b.king_col_at & 1u) == 0))
    return false;
  // Men on rows 1..9 only, so the default rules' nine rows count every one of them.
  return !b.closeness_known || b.closeness == Closeness(b, Rules{}, b.king_row_at, b.king_col_at);
}

}  // namespace velmoran::fast_board
