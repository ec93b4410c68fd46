// The shared parts the leaves of a node are scored from, against the board they stand
// for: the landing squares that capture, and BLACK's closeness for every square the king
// may move to along its lines, on positions scattered at random.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/board.h"
#include "rules/fast_board.h"
#include "search/leaf_base_build.h"
#include "search/leaf_walk.h"
#include "support/scattered_position.h"

namespace velmoran::search_parts {
namespace {

// Landing on (r, c) captures for `side` when a man of the other side stands next to it
// with a piece of `side` beyond (the king only with the option), or, for BLACK, when the
// king stands next to it with a BLACK man beyond and each of its neighbours on the other
// line BLACK's, the throne or off the board.
bool CapturesOnLanding(const Position& p, int side, bool assists, int r, int c) {
  const auto on_board = [](int row, int col) {
    return row >= 1 && row <= 9 && col >= 1 && col <= 9;
  };
  const auto own = [&](int row, int col) {
    const int16_t code = p[row][col];
    return side == WHITE ? (code == WHITE_MAN || (assists && code == WHITE_KING))
                         : code == BLACK_MAN;
  };
  const auto hems = [&](int row, int col) {
    return !on_board(row, col) || p[row][col] == BLACK_MAN || (row == 5 && col == 5);
  };
  const int16_t enemy_man = side == WHITE ? BLACK_MAN : WHITE_MAN;
  const int steps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  for (const auto& step : steps) {
    const int r1 = r + step[0], c1 = c + step[1];
    const int r2 = r + 2 * step[0], c2 = c + 2 * step[1];
    if (!on_board(r1, c1) || !on_board(r2, c2)) continue;
    if (p[r1][c1] == enemy_man && own(r2, c2)) return true;
    if (side == BLACK && p[r1][c1] == WHITE_KING && p[r2][c2] == BLACK_MAN &&
        hems(r1 + step[1], c1 + step[0]) && hems(r1 - step[1], c1 - step[0])) {
      return true;
    }
  }
  return false;
}

template <int S>
void ExpectLandings(MachineState& m, const Position& position, const std::string& where) {
  m.ComputeLeafBase<S>(1);
  CaptureLandings<S>(m.board, m.rules, m.leaf_base);
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      const bool expected = CapturesOnLanding(position, S, m.rules.king_assists, r, c);
      EXPECT_EQ((m.leaf_base.capture_at_row[r] >> c & 1u) != 0, expected)
          << where << " side " << S << " row mask at " << r << "," << c;
      EXPECT_EQ((m.leaf_base.capture_at_col[c] >> r & 1u) != 0, expected)
          << where << " side " << S << " column mask at " << r << "," << c;
    }
  }
}

TEST(LeafParts, LandingsCaptureWhereTheBoardSaysTheyDo) {
  std::mt19937 random(2025);
  for (int n = 0; n < 300; ++n) {
    const Position position = testing::ScatteredPosition(random, {});
    MachineState m;
    m.rules = fast_board::MakeRules(9, 9, 5, 5, n % 2 == 1);
    m.board = fast_board::FromPosition(position, m.rules);
    m.SetLineTables();
    const std::string where = "position " + std::to_string(n);
    ExpectLandings<WHITE>(m, position, where);
    ExpectLandings<BLACK>(m, position, where);
    if (HasFailure()) return;
  }
}

TEST(LeafParts, TheKingsLinesGiveTheClosenessOfEverySquareOnThem) {
  std::mt19937 random(2026);
  for (int n = 0; n < 300; ++n) {
    const Position position = testing::ScatteredPosition(random, {});
    MachineState m;
    m.rules = fast_board::MakeRules(9, 9, 5, 5, false);
    m.board = fast_board::FromPosition(position, m.rules);
    m.SetLineTables();
    m.ComputeLeafBase<WHITE>(1);
    const int kr = m.leaf_base.king_row, kc = m.leaf_base.king_col;
    Lane16 down, across;
    KingLineCloseness(m.board.side_row[BLACK], m.board.side_col[BLACK], kc, down);
    KingLineCloseness(m.board.side_col[BLACK], m.board.side_row[BLACK], kr, across);
    // Every square of its lines that the king could stand on.
    for (int i = 1; i <= 9; ++i) {
      if (position[i][kc] != BLACK_MAN) {
        EXPECT_EQ(down[i], fast_board::Closeness(m.board, m.rules, i, kc))
            << "position " << n << ", the king moved to " << i << "," << kc;
      }
      if (position[kr][i] != BLACK_MAN) {
        EXPECT_EQ(across[i], fast_board::Closeness(m.board, m.rules, kr, i))
            << "position " << n << ", the king moved to " << kr << "," << i;
      }
    }
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace velmoran::search_parts
