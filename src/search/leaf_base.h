#pragma once
// The counts and masks that every leaf below one node of leaves shares.
#include <cstdint>

#include "rules/fast_board.h"

namespace velmoran::search_parts {

// What every leaf below one node shares: each side's moves along each line and in all,
// the parts of the evaluation a man's move without a capture leaves alone or changes by
// one term, and the landing squares where such a move would take a piece (or stand next
// to the king, whose capture the board decides).
struct LeafBase {
  // Both sides' moves along each line, as its joint entry (WHITE's in the low byte), one
  // line a vector lane (lane i: line i).
  alignas(32) uint16_t row_moves[16] = {};
  alignas(32) uint16_t col_moves[16] = {};
  // 0x8080 less each line's entry: added to a line's new entry, both sides' changes, each
  // byte lifted by 128 so that neither borrows.
  alignas(32) uint16_t row_lifted[16] = {};
  alignas(32) uint16_t col_lifted[16] = {};
  // Each line's entry in its joint table: a square's joint digits added give both sides'
  // counts with that square changed.
  const uint16_t* row_at[16] = {};
  const uint16_t* col_at[16] = {};
  int total[3] = {};  // along all lines, BLACK's without its stops on the throne
  int closeness = 0;
  int roads = 0;
  int king_row = 0;
  int king_col = 0;
  uint32_t king_row_pieces = 0;
  uint32_t king_col_pieces = 0;
  // The king's row and column, on which a move may open or close one of its roads.
  uint32_t watched_rows = 0;
  uint32_t watched_cols = 0;
  // The squares on the king's four roads (for OpenRoads without the spans).
  uint32_t road_up = 0, road_down = 0, road_left = 0, road_right = 0;
  // A man's captures of men, by the side of the landing square the man taken stands on.
  fast_board::Lines man_below_row{};  // landing on (r, c) takes the man on (r, c - 1)
  fast_board::Lines man_above_row{};  // ... the man on (r, c + 1)
  fast_board::Lines man_below_col{};  // bit r of column c: the man on (r - 1, c)
  fast_board::Lines man_above_col{};  // ... the man on (r + 1, c)
  // Every landing that captures, found along either line: bit c of row r, and bit r of
  // column c, for landing on (r, c).
  fast_board::Lines capture_at_row{};
  fast_board::Lines capture_at_col{};
};

}  // namespace velmoran::search_parts
