#pragma once
// BLACK's closeness to the king for every square the king may move to along one line.
#include "rules/fast_board.h"
#include "search/evaluation.h"
#include "search/machine_state.h"

namespace velmoran::search_parts {

// Along the king's column, the men of each row count by their distance in columns (the
// same for every square of the column), their distance in rows to the king's square, and
// whether they stand on its column or beside it: from those sums, BLACK's closeness for
// any square the king may move to. The same across its row, by columns. Only the
// king's own moves, one way, read them.
inline void MachineState::KingMoveCloseness(bool vertical) {
  // `lines` the lines the king crosses moving along its own, `across` the lines beside
  // and along it (bit l of across[i] is square i of line l).
  const auto fill = [](const fast_board::Lines& lines, const fast_board::Lines& across, int length,
                       int at, KingLine& out) {
    out.length = length;
    // The squares past the line's ends have no men on the king's line.
    out.on[0] = 0;
    out.on[length + 1] = 0;
    const uint32_t on_line = across[at];
    const uint32_t next_to = across[at - 1] | across[at + 1];
    const uint32_t both_next_to = across[at - 1] & across[at + 1];
    int men_in_all = 0, away = 0;
    out.base = 0;
    for (int l = 1; l <= length; ++l) {
      const int men = LineBits(lines[l]);
      out.men[l] = static_cast<int16_t>(men);
      out.on[l] = static_cast<int16_t>(on_line >> l & 1u);
      out.beside[l] = static_cast<int16_t>((next_to >> l & 1u) + (both_next_to >> l & 1u));
      men_in_all += men;
      away += men * (l - 1);
      out.base -= 10 * fast_board::LineDistance(lines[l], at);
    }
    out.base += 280 * men_in_all - 500 * LineBits(on_line);
    // The men's distances to square i summed: one step on adds the men behind and takes
    // off those ahead.
    int behind = 0;
    for (int i = 1; i <= length; ++i) {
      out.away[i] = away;
      behind += out.men[i];
      away += 2 * behind - men_in_all;
    }
  };
  if (vertical) {
    fill(board.side_row[BLACK], board.side_col[BLACK], rules.rows, leaf_base.king_col, king_down);
  } else {
    fill(board.side_col[BLACK], board.side_row[BLACK], rules.cols, leaf_base.king_row, king_across);
  }
}

inline int MachineState::KingLine::At(int i) const {
  return base - 10 * away[i] - 500 * (men[i] - on[i]) + 1230 * (beside[i] + on[i - 1] + on[i + 1]);
}

}  // namespace velmoran::search_parts
