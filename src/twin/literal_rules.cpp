/*
 * Plays and scores the game on Game.BoardStack by walking squares one at a time. Level 0 is loaded
 * from the game board, and a deeper level is copied from the one above, changed by MakeMove and
 * put back by RestoreLevel. Row 0 of a board holds the piece counts and the king's square, which
 * the evaluation reads, so moves and copies must keep it in step with the squares. Sides are 1 for
 * WHITE and 2 for BLACK, hence 3 - side for the opponent; WHITE's pieces have negative codes, and
 * a code of size 100 is the king.
 */
#include "twin/literal_rules.h"

#include <cmath>
#include <cstdlib>

#include "core/game_state.h"
#include "core/random_source.h"

namespace velmoran::twin {
namespace {

// The four scan orders, indices 1..100.
int16_t RowOrder[101];
int16_t ColOrder[101];
int16_t TargetRowOrder[101];
int16_t TargetColOrder[101];

int16_t& Cell(int level, int row, int col) {
  return Game.BoardStack[level][row][col];
}

int Sign(int x) {
  return (x > 0) - (x < 0);
}

// Moves are stored from index 1. Once MAX_MOVES is reached, a further move replaces the last entry
// and the count stays.
void AddMove(int level, int fr, int fc, int tr, int tc) {
  int n = Game.MoveCount(level) + 1;
  if (n > MAX_MOVES) n = MAX_MOVES;
  Game.MoveCount(level) = static_cast<int16_t>(n);
  Game.MoveList[level][n] = MoveRecord{1, static_cast<int16_t>(fr), static_cast<int16_t>(fc),
                                       static_cast<int16_t>(tr), static_cast<int16_t>(tc)};
}

// A neighbour of the king on the other line helps BLACK when it is off the board, a
// piece of the mover, or the throne.
bool HemsKing(int level, int side, int row, int col) {
  if (!IsOnBoard(row, col)) return true;
  if (IsPieceOf(side, Cell(level, row, col))) return true;
  return IsThrone(row, col);
}

}  // namespace

bool IsOnBoard(int row, int col) {
  return row >= 1 && row <= Game.Rows && col >= 1 && col <= Game.Cols;
}

bool IsThrone(int row, int col) {
  return row == Game.ThroneRow && col == Game.ThroneCol;
}

void NewGamePosition() {
  for (int r = 0; r <= 9; ++r)
    for (int c = 0; c <= 9; ++c) Game.GameBoard[r][c] = 0;
  // The middle square: 9 rows give 9 / 2 + 1 = 5.
  Game.ThroneRow = static_cast<int16_t>(Game.Rows / 2 + 1);
  Game.ThroneCol = static_cast<int16_t>(Game.Cols / 2 + 1);
  const int white[8][2] = {{3, 5}, {4, 5}, {6, 5}, {7, 5}, {5, 3}, {5, 4}, {5, 6}, {5, 7}};
  for (const auto& p : white) Game.GameBoard[p[0]][p[1]] = WHITE_MAN;
  Game.GameBoard[5][5] = WHITE_KING;
  const int black[16][2] = {{1, 4}, {1, 5}, {1, 6}, {2, 5}, {9, 4}, {9, 5}, {9, 6}, {8, 5},
                            {4, 1}, {5, 1}, {6, 1}, {5, 2}, {4, 9}, {5, 9}, {6, 9}, {5, 8}};
  for (const auto& p : black) Game.GameBoard[p[0]][p[1]] = BLACK_MAN;
  CountPieces();
}

void CountPieces() {
  Game.GameBoard[0][WHITE_COUNT] = 0;
  Game.GameBoard[0][BLACK_COUNT] = 0;
  for (int r = 1; r <= Game.Rows; ++r)
    for (int c = 1; c <= Game.Cols; ++c) {
      const int code = Game.GameBoard[r][c];
      if (IsNoPiece(code)) continue;
      if (code < 0) Game.GameBoard[0][WHITE_COUNT] += 1;
      if (code > 0) Game.GameBoard[0][BLACK_COUNT] += 1;
    }
}

void LoadGamePosition() {
  // The whole header row, so that a board narrower than 5 columns keeps its king cells.
  for (int c = 0; c <= 9; ++c) Cell(0, 0, c) = Game.GameBoard[0][c];
  for (int r = 1; r <= Game.Rows; ++r)
    for (int c = 0; c <= Game.Cols; ++c) Cell(0, r, c) = Game.GameBoard[r][c];
  RecountLevel(0);
  // Level 1 has the same side as level 0 because the root's moves are made there; the sides
  // alternate from level 2. With BLACK to move the levels read 2, 2, 1, 2, 1 and so on.
  Game.LevelSide[0] = Game.SideToMove;
  Game.LevelSide[1] = Game.SideToMove;
  for (int l = 2; l <= 11; ++l) Game.LevelSide[l] = static_cast<int16_t>(3 - Game.LevelSide[l - 1]);
}

// Needs a level of at least 1. The header row is copied before the recount because RecountLevel
// does not clear the king's square: for a captured king the zeros must come from the level above.
void CopyLevelDown(int level) {
  for (int c = 0; c <= 9; ++c) Cell(level, 0, c) = Cell(level - 1, 0, c);
  for (int r = 1; r <= Game.Rows; ++r)
    for (int c = 0; c <= Game.Cols; ++c) Cell(level, r, c) = Cell(level - 1, r, c);
  RecountLevel(level);
}

void RecountLevel(int level) {
  Cell(level, 0, 0) = 0;
  Cell(level, 0, WHITE_COUNT) = 0;
  Cell(level, 0, BLACK_COUNT) = 0;
  for (int r = 1; r <= Game.Rows; ++r)
    for (int c = 1; c <= Game.Cols; ++c) {
      const int code = Cell(level, r, c);
      if (IsNoPiece(code)) continue;
      if (code < 0) Cell(level, 0, WHITE_COUNT) += 1;
      if (code > 0) Cell(level, 0, BLACK_COUNT) += 1;
      if (std::abs(code) == 100) {
        Cell(level, 0, KING_ROW) = static_cast<int16_t>(r);
        Cell(level, 0, KING_COL) = static_cast<int16_t>(c);
      }
    }
}

bool IsLegalMove(int level, int side, int fr, int fc, int tr, int tc) {
  if (!IsOnBoard(fr, fc)) return false;
  if (!IsOnBoard(tr, tc)) return false;
  if (!IsPieceOf(side, Cell(level, fr, fc))) return false;
  if (Cell(level, tr, tc) != EMPTY) return false;
  // BLACK may not stop on the throne, but the walk below tests only for pieces, so he may pass
  // over it when it is empty.
  if (side == BLACK && IsThrone(tr, tc)) return false;
  const int dr = std::abs(tr - fr);
  const int dc = std::abs(tc - fc);
  if (dr == 0 && dc == 0) return false;
  if (dr != 0 && dc != 0) return false;
  const int sr = Sign(tr - fr);
  const int sc = Sign(tc - fc);
  int r = fr;
  int c = fc;
  // The walk starts on the mover's own square, which is not tested for being empty. Exactly one of
  // sr and sc is non-zero here, so it stays on one line and must reach the target or hit a piece.
  for (;;) {
    if (r == tr && c == tc) return true;
    r += sr;
    c += sc;
    if (!IsOnBoard(r, c) || Cell(level, r, c) != 0) return false;
  }
}

// Makes n swaps of two drawn places, which may coincide, so the order stays a permutation of 1..n.
// It takes exactly 2n draws; changing their number or sequence changes everything drawn later from
// the same seed.
void ShuffleOrder(int16_t* order, int n) {
  for (int i = 1; i <= n; ++i) order[i] = static_cast<int16_t>(i);
  for (int k = 0; k < n; ++k) {
    const int a = RandomInt(n);
    const int b = RandomInt(n);
    const int16_t t = order[a];
    order[a] = order[b];
    order[b] = t;
  }
}

// The four shuffles come first and run even when the side has no move: 72 draws on a 9 by 9 board.
// For each piece the moves along its column are listed before those along its row.
void GenerateMoves(int level) {
  const int side = Game.LevelSide[level];
  Game.MoveCount(level) = 0;
  ShuffleOrder(RowOrder, Game.Rows);
  ShuffleOrder(ColOrder, Game.Cols);
  ShuffleOrder(TargetRowOrder, Game.Rows);
  ShuffleOrder(TargetColOrder, Game.Cols);
  for (int i = 1; i <= Game.Rows; ++i) {
    const int r = RowOrder[i];
    for (int j = 1; j <= Game.Cols; ++j) {
      const int col = ColOrder[j];
      if (!IsPieceOf(side, Cell(level, r, col))) continue;
      for (int k = 1; k <= Game.Rows; ++k) {
        const int tr = TargetRowOrder[k];
        if (IsLegalMove(level, side, r, col, tr, col)) AddMove(level, r, col, tr, col);
      }
      for (int k = 1; k <= Game.Cols; ++k) {
        const int tc = TargetColOrder[k];
        if (IsLegalMove(level, side, r, col, r, tc)) AddMove(level, r, col, r, tc);
      }
    }
  }
}

// Going through GenerateMoves, this also uses up random draws and reshuffles the scan orders.
int CountLegalMoves(int level, int side) {
  const int16_t kept = Game.LevelSide[level];
  Game.LevelSide[level] = static_cast<int16_t>(side);
  GenerateMoves(level);
  Game.LevelSide[level] = kept;
  return Game.MoveCount(level);
}

// Looks for an enemy piece of size `kind` (1 a man, 100 the king) between the square just moved to
// and another piece of the mover two columns away. A move to column 4 checks column 3 against
// column 2 first, then 5 against 6; only the first hit is returned. The king serves as the far
// piece only with KingAssists.
CaptureFind CaptureAlongRow(int level, int side, int row, int col, int kind) {
  const int opp = 3 - side;
  for (int d = -1; d <= 1; d += 2) {
    const int far_col = col + 2 * d;
    if (far_col < 1 || far_col > Game.Cols) continue;
    const int far = Cell(level, row, far_col);
    if (!IsPieceOf(side, far)) continue;
    if (std::abs(far) == 100 && !Game.KingAssists) continue;
    const int mid = Cell(level, row, col + d);
    if (IsPieceOf(opp, mid) && std::abs(mid) == kind) return {true, mid, col + d};
  }
  return {};
}

// The same search down the column, lower row first; `at` is then a row.
CaptureFind CaptureAlongColumn(int level, int side, int row, int col, int kind) {
  const int opp = 3 - side;
  for (int d = -1; d <= 1; d += 2) {
    const int far_row = row + 2 * d;
    if (far_row < 1 || far_row > Game.Rows) continue;
    const int far = Cell(level, far_row, col);
    if (!IsPieceOf(side, far)) continue;
    if (std::abs(far) == 100 && !Game.KingAssists) continue;
    const int mid = Cell(level, row + d, col);
    if (IsPieceOf(opp, mid) && std::abs(mid) == kind) return {true, mid, row + d};
  }
  return {};
}

// The king must be enclosed on the line of the move and hemmed on both sides of the other line. If
// BLACK moves to (5,3) with the king on (5,4) and a man on (5,5), squares (4,4) and (6,4) must
// both hem him. When the row gives no capture, the column is still tried.
KingCapture CaptureKing(int level, int side, int tr, int tc) {
  const CaptureFind along_row = CaptureAlongRow(level, side, tr, tc, 100);
  if (along_row.found) {
    const int kc = along_row.at;
    if (HemsKing(level, side, tr - 1, kc) && HemsKing(level, side, tr + 1, kc))
      return {true, tr, kc};
  }
  const CaptureFind along_col = CaptureAlongColumn(level, side, tr, tc, 100);
  if (along_col.found) {
    const int kr = along_col.at;
    if (HemsKing(level, side, kr, tc - 1) && HemsKing(level, side, kr, tc + 1))
      return {true, kr, tc};
  }
  return {};
}

// Does not check legality. The piece is placed first because the capture searches start from its
// new square.
void MakeMove(int level, int side, int fr, int fc, int tr, int tc) {
  const int opp = 3 - side;
  const int16_t piece = Cell(level, fr, fc);
  Cell(level, tr, tc) = piece;
  Cell(level, fr, fc) = EMPTY;
  if (std::abs(piece) == 100) {
    Cell(level, 0, KING_ROW) = static_cast<int16_t>(tr);
    Cell(level, 0, KING_COL) = static_cast<int16_t>(tc);
    // Without KingAssists a king's own move captures nothing, but his new square must be recorded
    // before leaving.
    if (!Game.KingAssists) return;
  }
  bool captured = false;
  // At most one piece is taken per move: a man in the row, else a man in the column, else the
  // king.
  if (const CaptureFind f = CaptureAlongRow(level, side, tr, tc, 1); f.found) {
    Cell(level, tr, f.at) = EMPTY;
    captured = true;
  } else if (const CaptureFind g = CaptureAlongColumn(level, side, tr, tc, 1); g.found) {
    Cell(level, g.at, tc) = EMPTY;
    captured = true;
  } else if (const KingCapture k = CaptureKing(level, side, tr, tc); k.found) {
    Cell(level, k.row, k.col) = EMPTY;
    // Square (0,0) is off the board, which is how EvaluateSide recognises a captured king.
    Cell(level, 0, KING_ROW) = 0;
    Cell(level, 0, KING_COL) = 0;
    captured = true;
  }
  if (!captured) return;
  int16_t& count = Cell(level, 0, opp == 1 ? WHITE_COUNT : BLACK_COUNT);
  count -= 1;
  if (count < 0) count = 0;
}

// Valid only while level - 1 still holds the position before the move. A captured piece stood next
// to the target, so the nine squares around it cover both; the starting square may lie farther
// away and is copied by itself.
void RestoreLevel(int level, int fr, int fc, int tr, int tc) {
  for (int c = 1; c <= 4; ++c) Cell(level, 0, c) = Cell(level - 1, 0, c);
  Cell(level, fr, fc) = Cell(level - 1, fr, fc);
  for (int r = tr - 1; r <= tr + 1; ++r)
    for (int c = tc - 1; c <= tc + 1; ++c)
      if (IsOnBoard(r, c)) Cell(level, r, c) = Cell(level - 1, r, c);
}

int EvaluateSide(int level, int side) {
  const int kr = Cell(level, 0, KING_ROW);
  const int kc = Cell(level, 0, KING_COL);
  const int opp = 3 - side;
  double value = Game.Mobility.slots[side];
  // The king on an edge is a win for WHITE, tested before the captured king, whose square 0
  // matches no edge.
  if (kr == 1 || kr == Game.Rows || kc == 1 || kc == Game.Cols) return side == 1 ? 32767 : -32767;
  if (!IsOnBoard(kr, kc)) return side == 2 ? 32767 : -32767;
  if (side == 2) {
    for (int r = 1; r <= Game.Rows; ++r)
      for (int c = 1; c <= Game.Cols; ++c) {
        if (!IsPieceOf(2, Cell(level, r, c))) continue;
        const int dr = std::abs(r - kr);
        const int dc = std::abs(c - kc);
        if (dr + dc == 1) {
          value += 1000;
          continue;
        }
        // A man one row and two columns from the king adds 100 + 180 - 30 = 250. One three squares
        // away on the king's own line adds 280 - 530 = -250.
        double d = 10.0 * (dr + dc);
        if (dr == 0 || dc == 0) d += 500;
        value += 100 + (180 - d);
      }
  }
  auto holds_piece = [&](int r, int c) {
    const int code = Cell(level, r, c);
    return IsPieceOf(1, code) || IsPieceOf(2, code);
  };
  int open_lines = 0;
  bool open = true;
  // Each of the four walks runs from the king's neighbour to the edge; a line counts as open only
  // if it holds no piece of either side.
  for (int r = 1; r <= kr - 1; ++r) open = open && !holds_piece(r, kc);
  open_lines += open;
  open = true;
  for (int r = kr + 1; r <= Game.Rows; ++r) open = open && !holds_piece(r, kc);
  open_lines += open;
  open = true;
  for (int c = 1; c <= kc - 1; ++c) open = open && !holds_piece(kr, c);
  open_lines += open;
  open = true;
  for (int c = kc + 1; c <= Game.Cols; ++c) open = open && !holds_piece(kr, c);
  open_lines += open;
  // An open line gives WHITE a score just below a win, two ranking above one. BLACK keeps his
  // distance score without the material term.
  if (open_lines >= 2) return side == 1 ? 32766 : static_cast<int>(std::lround(value));
  if (open_lines == 1) return side == 1 ? 32765 : static_cast<int>(std::lround(value));
  // With 9 WHITE pieces against 16, t is 144 - 144 = 0 for WHITE and 256 - 81 = 175 for BLACK.
  // Taking one BLACK man raises WHITE's t to 9, worth 90 after the factor of 10.
  const double t = 16.0 * Cell(level, 0, side) - 9.0 * Cell(level, 0, opp);
  value += side == 1 ? 10 * t : t;
  return static_cast<int>(std::lround(value));
}

// The score is from the view of the side to move at this level, so a decided result found for the
// other side is negated.
int EvaluateLeaf(int level) {
  const int s = Game.LevelSide[level];
  const int own = EvaluateSide(level, s);
  if (std::abs(own) == 32767) return own;
  const int other = EvaluateSide(level, 3 - s);
  if (std::abs(other) == 32767) return -other;
  // Only a decided game may read as +-32767.
  double score = static_cast<double>(own) - other;
  // For instance 32766 against -500 would give 33266, which is cut to 32766.
  if (score > 32766) score = 32766;
  if (score < -32766) score = -32766;
  return static_cast<int>(std::lround(score));
}

// Level 0 stays untouched as the source for RestoreLevel, while moves are tried on level 1.
void PrepareLevelOne() {
  LoadGamePosition();
  CopyLevelDown(1);
}

}  // namespace velmoran::twin
