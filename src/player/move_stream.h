#pragma once
// The moves of a level one at a time, in exactly the order GenerateMoves would list them
// and after the same four shuffles of the random source. Most nodes of the search end in
// a cut-off after a few of their moves, so listing all of them first is mostly wasted.
#include <cstdint>

#include "core/board.h"

namespace velmoran {

struct MoveStream {
  int level = 0;
  int side = 0;
  // The square BLACK may not stop on, or (0, 0) when nothing is barred.
  int throne_row = 0;
  int throne_col = 0;
  int16_t row_order[10] = {};
  int16_t col_order[10] = {};
  int16_t target_row_order[10] = {};
  int16_t target_col_order[10] = {};
  // Where each line stands in the shuffled orders: bit k - 1 for position k.
  uint16_t col_position[10] = {};
  uint16_t target_row_position[10] = {};
  uint16_t target_col_position[10] = {};
  int row_index = 0;         // position in row_order of the row being walked
  uint32_t pieces_left = 0;  // the row's pieces not yet walked, by column-order position
  int16_t from_row = 0;
  int16_t from_col = 0;
  uint32_t vertical_left = 0;  // the piece's moves not yet given, by target-order position
  uint32_t horizontal_left = 0;
};

// Shuffles the four orders as GenerateMoves(level) does, for LevelSide(level).
void StartMoveStream(MoveStream& stream, int level);
// The next move in GenerateMoves' order; false when there is none left.
bool NextStreamMove(MoveStream& stream, MoveRecord& move);

}  // namespace velmoran
