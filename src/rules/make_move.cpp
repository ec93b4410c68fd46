#include "rules/make_move.h"

#include <cstdlib>

#include "core/game_state.h"
#include "rules/fast_board.h"
#include "rules/position.h"

namespace velmoran {
namespace {

// The far piece must be the mover's; a king serves only when it may assist.
bool FarPieceServes(int side, int code) {
  return IsPieceOf(side, code) && (!IsKing(code) || Game.KingAssists);
}

bool EnclosedOfKind(int side, int code, int kind) {
  return IsPieceOf(Opponent(side), code) && std::abs(code) == kind;
}

// The capture search square by square, for a landing square off the board (never from
// a legal move): (dr, dc) is the line's step.
CaptureFind CaptureOnCells(const Position& p, int side, int row, int col, int kind, int dr,
                           int dc) {
  const int length = dr != 0 ? Game.Rows : Game.Cols;
  const int along = dr != 0 ? row : col;
  for (int d = -1; d <= 1; d += 2) {
    const int far = along + 2 * d;
    if (far < 1 || far > length) continue;
    const int fr = row + 2 * d * dr, fc = col + 2 * d * dc;
    const int mr = row + d * dr, mc = col + d * dc;
    if (fr < 0 || fr > 9 || fc < 0 || fc > 9 || mr < 0 || mr > 9 || mc < 0 || mc > 9) continue;
    if (!FarPieceServes(side, p[fr][fc])) continue;
    const int mid = p[mr][mc];
    if (EnclosedOfKind(side, mid, kind)) return {true, mid, along + d};
  }
  return {};
}

// The square beside `at` on a line that holds an enemy piece of the kind with a serving
// piece of the mover beyond it, the lower side first; 0 when there is none. Masks are
// the line's: squares past its end are never set, so the far piece lies on the board.
int EnclosedOnLine(uint32_t own, uint32_t opp, uint32_t kings, int at, int kind) {
  const uint32_t far = Game.KingAssists ? own : own & ~kings;
  const uint32_t mid = kind == 100 ? opp & kings : kind == 1 ? opp & ~kings : 0;
  if ((((far << 2) & (mid << 1)) >> at & 1u) != 0) return at - 1;
  if ((((far >> 2) & (mid >> 1)) >> at & 1u) != 0) return at + 1;
  return 0;
}

// The enclosed square's column (row search) or row (column search) for a landing square
// on the board, or 0.
int RowCapture(const FastLevel& f, int side, int row, int col, int kind) {
  const uint32_t white = f.white_row[row], black = f.black_row[row];
  const uint32_t own = side == WHITE ? white : side == BLACK ? black : 0;
  const uint32_t opp = side == WHITE ? black : side == BLACK ? white : 0;
  return EnclosedOnLine(own, opp, f.king_row[row], col, kind);
}

int ColumnCapture(const FastLevel& f, int side, int row, int col, int kind) {
  const uint32_t white = f.white_col[col], black = f.black_col[col];
  const uint32_t own = side == WHITE ? white : side == BLACK ? black : 0;
  const uint32_t opp = side == WHITE ? black : side == BLACK ? white : 0;
  return EnclosedOnLine(own, opp, f.king_col[col], row, kind);
}

// A neighbour of the king on the other line hems it in when it is off the board, a
// piece of the mover, or the throne.
bool HemsKing(const Position& p, int side, int row, int col) {
  return !IsOnBoard(row, col) || IsPieceOf(side, p[row][col]) ||
         (row == Game.ThroneRow && col == Game.ThroneCol);
}

// The king enclosed by the piece landing on (row, col), on the board: first along the
// row, then along the column, each time with both neighbours on the other line hemming.
bool KingEnclosed(const Position& p, const FastLevel& f, int side, int row, int col, int& king_row,
                  int& king_col) {
  if (const int kc = RowCapture(f, side, row, col, 100); kc != 0) {
    if (HemsKing(p, side, row - 1, kc) && HemsKing(p, side, row + 1, kc)) {
      king_row = row;
      king_col = kc;
      return true;
    }
  }
  if (const int kr = ColumnCapture(f, side, row, col, 100); kr != 0) {
    if (HemsKing(p, side, kr, col - 1) && HemsKing(p, side, kr, col + 1)) {
      king_row = kr;
      king_col = col;
      return true;
    }
  }
  return false;
}

// Notes the move when it is the first on a copy of the level below; the cell writes that
// follow keep the note (PutCell would drop it).
void RecordLineage(int level, int fr, int fc, int tr, int tc) {
  const bool first_move = IsCopyOfBelow(level);
  MarkChanged(level);
  if (!first_move) return;
  LevelLineage& l = Lineage[level];
  l.one_move = true;
  l.from_row = static_cast<int8_t>(fr);
  l.from_col = static_cast<int8_t>(fc);
  l.to_row = static_cast<int8_t>(tr);
  l.to_col = static_cast<int8_t>(tc);
}

void SetSquare(int level, int row, int col, int16_t code) {
  Game.BoardStack[level][row][col] = code;
  SetCellBits(level, row, col, code);
}

}  // namespace

CaptureFind CaptureAlongRow(int level, int side, int row, int col, int kind) {
  const Position& p = Game.BoardStack[level];
  if (!IsOnBoard(row, col)) return CaptureOnCells(p, side, row, col, kind, 0, 1);
  const int at = RowCapture(FastLevels[level], side, row, col, kind);
  if (at == 0) return {};
  return {true, p[row][at], at};
}

CaptureFind CaptureAlongColumn(int level, int side, int row, int col, int kind) {
  const Position& p = Game.BoardStack[level];
  if (!IsOnBoard(row, col)) return CaptureOnCells(p, side, row, col, kind, 1, 0);
  const int at = ColumnCapture(FastLevels[level], side, row, col, kind);
  if (at == 0) return {};
  return {true, p[at][col], at};
}

KingCapture CaptureKing(int level, int side, int row, int col) {
  const Position& p = Game.BoardStack[level];
  if (IsOnBoard(row, col)) {
    int king_row = 0, king_col = 0;
    if (!KingEnclosed(p, FastLevels[level], side, row, col, king_row, king_col)) return {};
    return {true, king_row, king_col};
  }
  if (const CaptureFind f = CaptureAlongRow(level, side, row, col, 100); f.found) {
    if (HemsKing(p, side, row - 1, f.at) && HemsKing(p, side, row + 1, f.at))
      return {true, row, f.at};
  }
  if (const CaptureFind f = CaptureAlongColumn(level, side, row, col, 100); f.found) {
    if (HemsKing(p, side, f.at, col - 1) && HemsKing(p, side, f.at, col + 1))
      return {true, f.at, col};
  }
  return {};
}

void MakeMove(int level, int side, int fr, int fc, int tr, int tc) {
  auto& header = Game.BoardStack[level][0];
  const int16_t piece = Game.BoardStack[level][fr][fc];
  RecordLineage(level, fr, fc, tr, tc);
  SetSquare(level, tr, tc, piece);
  SetSquare(level, fr, fc, EMPTY);
  if (IsKing(piece)) {
    header[KING_ROW] = static_cast<int16_t>(tr);
    header[KING_COL] = static_cast<int16_t>(tc);
    if (!Game.KingAssists) return;  // without the option a king move captures nothing
  }
  // One capture at most: men along the row, then along the column, then the king.
  const FastLevel& f = FastLevels[level];
  if (const int col = RowCapture(f, side, tr, tc, 1); col != 0) {
    SetSquare(level, tr, col, EMPTY);
  } else if (const int row = ColumnCapture(f, side, tr, tc, 1); row != 0) {
    SetSquare(level, row, tc, EMPTY);
  } else if (int kr = 0, kc = 0; KingEnclosed(Game.BoardStack[level], f, side, tr, tc, kr, kc)) {
    SetSquare(level, kr, kc, EMPTY);
    header[KING_ROW] = 0;
    header[KING_COL] = 0;
  } else {
    return;
  }
  int16_t& count = header[Opponent(side) == WHITE ? WHITE_COUNT : BLACK_COUNT];
  if (--count < 0) count = 0;
}

}  // namespace velmoran
