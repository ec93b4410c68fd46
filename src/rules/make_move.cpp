#include "rules/make_move.h"

#include <cstdlib>

#include "rules/fast_board.h"
#include "rules/position.h"
#include "shell/game_state.h"

namespace velmoran {
namespace {

bool IsKing(int code) {
  return code == WHITE_KING || code == BLACK_KING;
}

// The far piece must be the mover's; a king serves only when it may assist.
bool FarPieceServes(int side, int code) {
  return IsPieceOf(side, code) && (!IsKing(code) || Game.KingAssists);
}

bool EnclosedOfKind(int side, int code, int kind) {
  return IsPieceOf(Opponent(side), code) && std::abs(code) == kind;
}

// A neighbour of the king on the other line hems it in when it is off the board, a
// piece of the mover, or the throne.
bool HemsKing(const Position& p, int side, int row, int col) {
  return !IsOnBoard(row, col) || IsPieceOf(side, p[row][col]) || IsThrone(row, col);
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
  for (int d = -1; d <= 1; d += 2) {
    const int far_col = col + 2 * d;
    if (far_col < 1 || far_col > Game.Cols) continue;
    if (!FarPieceServes(side, p[row][far_col])) continue;
    const int mid = p[row][col + d];
    if (EnclosedOfKind(side, mid, kind)) return {true, mid, col + d};
  }
  return {};
}

CaptureFind CaptureAlongColumn(int level, int side, int row, int col, int kind) {
  const Position& p = Game.BoardStack[level];
  for (int d = -1; d <= 1; d += 2) {
    const int far_row = row + 2 * d;
    if (far_row < 1 || far_row > Game.Rows) continue;
    if (!FarPieceServes(side, p[far_row][col])) continue;
    const int mid = p[row + d][col];
    if (EnclosedOfKind(side, mid, kind)) return {true, mid, row + d};
  }
  return {};
}

KingCapture CaptureKing(int level, int side, int row, int col) {
  const Position& p = Game.BoardStack[level];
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
  if (const CaptureFind f = CaptureAlongRow(level, side, tr, tc, 1); f.found) {
    SetSquare(level, tr, f.at, EMPTY);
  } else if (const CaptureFind g = CaptureAlongColumn(level, side, tr, tc, 1); g.found) {
    SetSquare(level, g.at, tc, EMPTY);
  } else if (const KingCapture k = CaptureKing(level, side, tr, tc); k.found) {
    SetSquare(level, k.row, k.col, EMPTY);
    header[KING_ROW] = 0;
    header[KING_COL] = 0;
  } else {
    return;
  }
  int16_t& count = header[Opponent(side) == WHITE ? WHITE_COUNT : BLACK_COUNT];
  if (--count < 0) count = 0;
}

}  // namespace velmoran
