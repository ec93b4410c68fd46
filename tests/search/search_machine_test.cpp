// The search on its own data: a machine reads nothing global while it runs, so two
// searches of different positions on two threads at once give exactly what each gives
// alone, and a machine used again starts afresh.
#include "search/search_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/board.h"
#include "play/game_search.h"
#include "search/search_state.h"

namespace velmoran {
namespace {

// A position drawn as text, row 1 first: W man, K king, B man, X blocked, . empty.
SearchSetup Setup(const std::vector<std::string>& rows, int side, int level, bool assists,
                  uint64_t seed) {
  SearchSetup s;
  s.rows = static_cast<int>(rows.size());
  s.cols = static_cast<int>(rows[0].size());
  s.throne_row = s.rows / 2 + 1;
  s.throne_col = s.cols / 2 + 1;
  for (int r = 1; r <= s.rows; ++r) {
    for (int c = 1; c <= s.cols; ++c) {
      s.board[r][c] = CellFromLetter(rows[r - 1][c - 1]);
      if (s.board[r][c] == WHITE_KING) {
        s.board[0][KING_ROW] = static_cast<int16_t>(r);
        s.board[0][KING_COL] = static_cast<int16_t>(c);
      }
    }
  }
  s.side = side;
  s.level = level;
  s.king_assists = assists;
  s.random = RandomSource(seed);
  return s;
}

const SearchSetup kOpening = Setup({"...BB....", "....B.B..", "..W.W....", "B....W..B", "BBW.K.WBB",
                                    "B..W....B", "....W....", ".B..B....", "...B.B..."},
                                   WHITE, 3, false, 11);
const SearchSetup kMiddle = Setup({"...B.B...", "..B......", "....W.B..", "B.W.....B", ".B.W.KW.B",
                                   "B...W..B.", "..B......", "....B.W..", "...B.B..."},
                                  BLACK, 3, true, 12);
const SearchSetup kSmall =
    Setup({"..B.B..", ".W...B.", "B..K..X", ".W.W...", "..B...B"}, BLACK, 3, true, 13);

void ExpectSame(const SearchOutcome& a, const SearchOutcome& b) {
  EXPECT_EQ(a.chosen, b.chosen);
  EXPECT_EQ(a.score, b.score);
  EXPECT_EQ(a.root_best, b.root_best);
  EXPECT_EQ(a.depth_limit, b.depth_limit);
  EXPECT_EQ(a.eval_count, b.eval_count);
  EXPECT_EQ(a.best_line, b.best_line);
  EXPECT_EQ(a.mobility, b.mobility);
  EXPECT_EQ(a.random, b.random);
  EXPECT_EQ(a.stopped, b.stopped);
}

SearchOutcome Alone(const SearchSetup& setup) {
  SearchMachine machine;
  SearchObserver nobody;
  return machine.Run(setup, nobody);
}

TEST(SearchMachineThreads, TwoSearchesAtOnceGiveWhatEachGivesAlone) {
  const std::vector<SearchSetup> setups = {kOpening, kMiddle, kSmall};
  std::vector<SearchOutcome> alone;
  for (const SearchSetup& s : setups) alone.push_back(Alone(s));
  // The positions differ, and so do their searches.
  ASSERT_NE(alone[0].eval_count, alone[1].eval_count);

  for (size_t a = 0; a < setups.size(); ++a) {
    for (size_t b = a + 1; b < setups.size(); ++b) {
      SCOPED_TRACE("positions " + std::to_string(a) + " and " + std::to_string(b));
      SearchOutcome first, second;
      std::thread one([&] { first = Alone(setups[a]); });
      std::thread two([&] { second = Alone(setups[b]); });
      one.join();
      two.join();
      ExpectSame(first, alone[a]);
      ExpectSame(second, alone[b]);
    }
  }
}

TEST(SearchMachineThreads, AMachineSearchesAgainFromScratch) {
  SearchMachine machine;
  SearchObserver nobody;
  const SearchOutcome middle = machine.Run(kMiddle, nobody);
  ExpectSame(machine.Run(kOpening, nobody), Alone(kOpening));
  ExpectSame(machine.Run(kMiddle, nobody), middle);
  // After a whole search the board stands at the root again.
  const Position board = machine.CurrentBoard();
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) EXPECT_EQ(board[r][c], kMiddle.board[r][c]) << r << "," << c;
  }
}

// Stops the search at its n-th key poll, as a pondered reply pushed aside is stopped.
class StopAtPoll final : public SearchObserver {
 public:
  explicit StopAtPoll(int n) : left_(n) {}
  bool PollKeys(const SearchProgress&) override { return --left_ <= 0; }

 private:
  int left_;
};

// A search stopped anywhere (between two leaves, deep in a line) leaves nothing behind
// that the machine's next search would read.
TEST(SearchMachineThreads, AMachineStoppedMidwaySearchesAgainFromScratch) {
  std::vector<SearchSetup> setups = {kOpening, kMiddle, kSmall};
  for (SearchSetup shallow : {kOpening, kMiddle}) {
    shallow.level = 1;
    setups.push_back(shallow);
  }
  std::vector<SearchOutcome> alone;
  for (const SearchSetup& s : setups) alone.push_back(Alone(s));
  SearchMachine machine;
  SearchObserver nobody;
  for (size_t a = 0; a < setups.size(); ++a) {
    for (int stop : {1, 3, 13, 150}) {
      StopAtPoll stopper(stop);
      if (!machine.Run(setups[a], stopper).stopped) continue;
      for (size_t b = 0; b < setups.size(); ++b) {
        SCOPED_TRACE("stopped " + std::to_string(a) + " at poll " + std::to_string(stop) +
                     ", then " + std::to_string(b));
        ExpectSame(machine.Run(setups[b], nobody), alone[b]);
      }
    }
  }
}

// The game shows the 32-bit count, which wraps as the text's does; the whole count goes
// beside it for the tool's rates.
TEST(SearchMachineCount, TheWholeCountGoesBesideTheGamesThirtyTwoBitOne) {
  for (const SearchSetup& setup : {kOpening, kMiddle, kSmall}) {
    const SearchOutcome out = Alone(setup);
    EXPECT_GT(out.eval_count, 0u);
    EXPECT_EQ(out.evaluations, out.eval_count);
  }
  SearchProgress past_the_wrap;
  past_the_wrap.evaluations = (uint64_t{1} << 32) + 12345;
  past_the_wrap.eval_count = static_cast<uint32_t>(past_the_wrap.evaluations);
  MirrorProgress(past_the_wrap);
  EXPECT_EQ(Search.EvalCount, 12345u);
  EXPECT_EQ(Search.EvalTotal, (uint64_t{1} << 32) + 12345);
}

}  // namespace
}  // namespace velmoran
