#include "player/move_stream.h"

#include <bit>

#include "core/game_state.h"
#include "rules/fast_board.h"
#include "rules/move_generation.h"
#include "rules/position.h"

namespace velmoran {
namespace {

// Bit 0 and every bit past the line's last square set, so that a walk stops in the word.
uint32_t Walled(uint32_t occupied, int length) {
  return occupied | 1u | (~0u << (length + 1));
}

// The empty squares reachable from `at` along a walled line, `at` excluded.
uint32_t Reach(uint32_t walled, int at) {
  const int low_stop = std::bit_width(walled & ((1u << at) - 1)) - 1;
  const int high_stop = std::countr_zero(walled & (~0u << (at + 1)));
  return ((1u << high_stop) - 1) & ~((2u << low_stop) - 1) & ~(1u << at);
}

bool ThroneOnBoard() {
  return IsOnBoard(Game.ThroneRow, Game.ThroneCol);
}

// The lines of `lines` (bit i for line i) as positions in an order.
uint32_t OrderPositions(uint32_t lines, const uint16_t* position) {
  uint32_t positions = 0;
  for (; lines != 0; lines &= lines - 1) positions |= position[std::countr_zero(lines)];
  return positions;
}

void SetPositions(const int16_t* order, int n, uint16_t* position) {
  for (int k = 1; k <= n; ++k) position[order[k]] = static_cast<uint16_t>(1u << (k - 1));
}

// Moves to the next piece of the side in the walk's order; false after the last.
bool NextPiece(MoveStream& s) {
  const FastLevel& f = FastLevels[s.level];
  const auto& own_rows = s.side == WHITE ? f.white_row : f.black_row;
  const int rows = Game.Rows;
  while (s.pieces_left == 0) {
    if (++s.row_index > rows) return false;
    s.pieces_left = OrderPositions(own_rows[s.row_order[s.row_index]], s.col_position);
  }
  const int r = s.row_order[s.row_index];
  const int c = s.col_order[std::countr_zero(s.pieces_left) + 1];
  s.pieces_left &= s.pieces_left - 1;
  uint32_t vertical = Reach(Walled(f.occupied_col[c], rows), r);
  uint32_t horizontal = Reach(Walled(f.occupied_row[r], Game.Cols), c);
  if (c == s.throne_col) vertical &= ~(1u << s.throne_row);
  if (r == s.throne_row) horizontal &= ~(1u << s.throne_col);
  s.from_row = static_cast<int16_t>(r);
  s.from_col = static_cast<int16_t>(c);
  s.vertical_left = OrderPositions(vertical, s.target_row_position);
  s.horizontal_left = OrderPositions(horizontal, s.target_col_position);
  return true;
}

}  // namespace

void StartMoveStream(MoveStream& s, int level) {
  s.level = level;
  s.side = Game.LevelSide[level];
  const bool barred = s.side == BLACK && ThroneOnBoard();
  s.throne_row = barred ? Game.ThroneRow : 0;
  s.throne_col = barred ? Game.ThroneCol : 0;
  const int rows = Game.Rows;
  const int cols = Game.Cols;
  ShuffleOrder(s.row_order, rows);
  ShuffleOrder(s.col_order, cols);
  ShuffleOrder(s.target_row_order, rows);
  ShuffleOrder(s.target_col_order, cols);
  SetPositions(s.col_order, cols, s.col_position);
  SetPositions(s.target_row_order, rows, s.target_row_position);
  SetPositions(s.target_col_order, cols, s.target_col_position);
  s.pieces_left = 0;
  s.vertical_left = 0;
  s.horizontal_left = 0;
  // A side without pieces (no side at all) has nothing to walk.
  s.row_index = s.side == WHITE || s.side == BLACK ? 0 : rows;
}

bool NextStreamMove(MoveStream& s, MoveRecord& move) {
  for (;;) {
    // A piece's vertical moves come first, in the shuffled order of target rows.
    if (s.vertical_left != 0) {
      const int k = std::countr_zero(s.vertical_left) + 1;
      s.vertical_left &= s.vertical_left - 1;
      move = MoveRecord{1, s.from_row, s.from_col, s.target_row_order[k], s.from_col};
      return true;
    }
    if (s.horizontal_left != 0) {
      const int k = std::countr_zero(s.horizontal_left) + 1;
      s.horizontal_left &= s.horizontal_left - 1;
      move = MoveRecord{1, s.from_row, s.from_col, s.from_row, s.target_col_order[k]};
      return true;
    }
    if (!NextPiece(s)) return false;
  }
}

}  // namespace velmoran
