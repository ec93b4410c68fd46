// Seed for seed, the search and the literal search must try the same moves:
// the same chosen move and value, the same evaluation count, the same draws of the
// random source, the same best line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "play/search_monitor.h"
#include "play/game_search.h"
#include "shell/program_state.h"
#include "support/search_scenario.h"
#include "twin/literal_rules.h"
#include "twin/literal_search.h"
#include "twin/position_walk.h"

namespace velmoran {
namespace {

// The comparisons run a short fixed-seed count by default; VELMORAN_TWIN_FACTOR=N runs
// N times as many positions.
int Scaled(int count) {
  const char* factor = std::getenv("VELMORAN_TWIN_FACTOR");
  const int n = factor != nullptr ? std::atoi(factor) : 1;
  return count * std::max(n, 1);
}

using testing::SearchRig;
using testing::SearchResult;

class SearchTwin : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    machine_.Install();
  }

  // Runs both searches from the game position now in the record.
  void ExpectSameSearch(int level, uint64_t seed, const std::string& where) {
    Game.Level = static_cast<int16_t>(level);
    Game.ChosenMove.Valid = 0;
    const GameState start = Game;

    LoadGamePosition();
    SeedRandom(seed);
    SearchMonitor monitor;
    SearchBestMove(monitor);
    const SearchResult fast = SearchResult::Take();

    Game = start;
    twin::LoadGamePosition();
    SeedRandom(seed);
    twin::SearchBestMove(monitor);
    const SearchResult literal = SearchResult::Take();

    ASSERT_EQ(fast.chosen, literal.chosen)
        << where << "\n fast " << Describe(fast) << "\n literal " << Describe(literal);
    ASSERT_EQ(fast.score, literal.score) << where;
    ASSERT_EQ(fast.root_best, literal.root_best) << where;
    ASSERT_EQ(fast.evals, literal.evals) << where;
    ASSERT_EQ(fast.depth_reached, literal.depth_reached) << where;
    ASSERT_EQ(fast.draws, literal.draws) << where;
    ASSERT_EQ(fast.mobility, literal.mobility) << where;
    ASSERT_TRUE(testing::SameLine(fast, literal, level)) << where;
    Game = start;
  }

  // Sparse positions on boards of 3..9 squares a side.
  void CompareOnScattered(int level, int count, uint64_t seed, int max_men) {
    count = Scaled(count);
    SeedRandom(seed);
    for (int n = 0; n < count; ++n) {
      SeedRandom(seed * 7919 + n);
      testing::ScatterPosition(max_men);
      ExpectSameSearch(level, seed + n, "scattered position " + std::to_string(n));
      if (HasFatalFailure()) return;
    }
  }

  // Positions of games played at random, most on the full board.
  void CompareOnWalks(int level, int count, uint64_t seed) {
    const auto positions = twin::RandomWalkPositions(Scaled(count), seed, true);
    for (size_t n = 0; n < positions.size(); ++n) {
      twin::InstallPosition(positions[n]);
      ExpectSameSearch(level, seed + n, "walk position " + std::to_string(n));
      if (HasFatalFailure()) return;
    }
  }

  // Walk positions that hold a king of BLACK (only a loaded game can bring one): the
  // header's king square then follows the recount of every level.
  void CompareWithKingsOfBothSides(int level, int count, uint64_t seed) {
    const auto positions = twin::RandomWalkPositions(Scaled(count), seed, true);
    int compared = 0;
    for (size_t n = 0; n < positions.size(); ++n) {
      twin::InstallPosition(positions[n]);
      if (!HoldsKingOfBlack()) continue;
      ExpectSameSearch(level, seed + n, "walk position " + std::to_string(n));
      if (HasFatalFailure()) return;
      ++compared;
    }
    EXPECT_GT(compared, 20);
  }

  static bool HoldsKingOfBlack() {
    for (int r = 1; r <= Game.Rows; ++r) {
      for (int c = 1; c <= Game.Cols; ++c) {
        if (Game.GameBoard[r][c] == BLACK_KING) return true;
      }
    }
    return false;
  }

  // A 9 x 9 position with the king a step from an edge, a few men of BLACK around it that
  // may take it there and a few of WHITE's: below the king's step to the edge come nodes
  // of leaves where the game is decided but for the king's capture or its steps back.
  static void KingBesideAnEdge(int blacks, int whites) {
    Game.Rows = 9;
    Game.Cols = 9;
    Game.ThroneRow = 5;
    Game.ThroneCol = 5;
    Game.GameBoard = Position{};
    const int near = RandomInt(2) == 1 ? 2 : 8;
    const int along = 1 + RandomInt(9);
    const bool on_row = RandomInt(2) == 1;
    const int kr = on_row ? near : along;
    const int kc = on_row ? along : near;
    Game.GameBoard[kr][kc] = WHITE_KING;
    Game.GameBoard[0][KING_ROW] = static_cast<int16_t>(kr);
    Game.GameBoard[0][KING_COL] = static_cast<int16_t>(kc);
    const auto place = [&](int16_t code, int spread) {
      const int r = kr - spread - 1 + RandomInt(2 * spread + 1);
      const int c = kc - spread - 1 + RandomInt(2 * spread + 1);
      if (r < 1 || r > 9 || c < 1 || c > 9 || Game.GameBoard[r][c] != EMPTY) return;
      if (code == BLACK_MAN && r == 5 && c == 5) return;
      Game.GameBoard[r][c] = code;
    };
    for (int n = 0; n < blacks; ++n) place(BLACK_MAN, 2);
    for (int n = 0; n < whites; ++n) place(WHITE_MAN, 3);
    CountPieces();
    // Mostly BLACK to move, which may close the king's road or not.
    Game.SideToMove = static_cast<int16_t>(RandomInt(4) == 1 ? WHITE : BLACK);
    Game.KingAssists = RandomInt(2) == 1;
  }

  SearchRig machine_;
};

TEST_F(SearchTwin, KingsOfBothSidesAtLevelsOneAndTwo) {
  CompareWithKingsOfBothSides(1, 3000, 41);
  ASSERT_FALSE(HasFatalFailure());
  CompareWithKingsOfBothSides(2, 600, 42);
}

TEST_F(SearchTwin, InitialPositionWithBothKingOptions) {
  for (const bool assists : {false, true}) {
    for (int level = 1; level <= (assists ? 2 : 3); ++level) {
      NewGamePosition();
      Game.SideToMove = WHITE;
      Game.KingAssists = assists;
      ExpectSameSearch(level, 1000 + level, "initial, level " + std::to_string(level));
      ASSERT_FALSE(HasFatalFailure());
    }
  }
}

TEST_F(SearchTwin, LevelOneOnScatteredPositions) {
  CompareOnScattered(1, 3000, 11, 6);
}
TEST_F(SearchTwin, LevelOneOnPlayedPositions) {
  CompareOnWalks(1, 300, 12);
}
TEST_F(SearchTwin, LevelTwoOnScatteredPositions) {
  CompareOnScattered(2, 3000, 21, 5);
}
TEST_F(SearchTwin, LevelTwoOnPlayedPositions) {
  CompareOnWalks(2, 40, 22);
}
TEST_F(SearchTwin, LevelThreeOnScatteredPositions) {
  CompareOnScattered(3, 2000, 31, 4);
}
TEST_F(SearchTwin, LevelThreeOnPlayedPositions) {
  CompareOnWalks(3, 4, 32);
}

TEST_F(SearchTwin, TheKingBesideAnEdge) {
  for (const int level : {2, 3}) {
    const int count = Scaled(level == 2 ? 400 : 40);
    for (int n = 0; n < count; ++n) {
      SeedRandom(6100 + 131 * level + n);
      KingBesideAnEdge(2 + RandomInt(level == 2 ? 6 : 3), RandomInt(3) - 1);
      ExpectSameSearch(level, 61 + n,
                       "level " + std::to_string(level) + ", position " + std::to_string(n));
      ASSERT_FALSE(HasFatalFailure());
    }
  }
}

// With the search shown, every step goes through the display and the boards are made
// square by square: the same moves, values and counts.
TEST_F(SearchTwin, LevelsOneAndTwoWithTheSearchShown) {
  Game.SearchDisplayMode = 1;
  CompareOnScattered(1, 150, 51, 5);
  ASSERT_FALSE(HasFatalFailure());
  CompareOnScattered(2, 60, 52, 4);
  // The status of the last node searched is on the screen.
  EXPECT_EQ(sys::Screen().RowText(2).substr(0, 2), "L:");
}

}  // namespace
}  // namespace velmoran
