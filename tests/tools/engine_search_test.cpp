// velmoran-engine search and bench, run as a program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/random_source.h"
#include "play/game_position.h"
#include "play/game_search.h"
#include "play/search_monitor.h"
#include "search/search_state.h"
#include "shell/program_state.h"
#include "shell/saved_game.h"
#include "support/engine_tool.h"
#include "support/search_scenario.h"

namespace velmoran {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::ToolRun;

// Runs the velmoran-engine program on saved games and judges it by its exit status, standard
// output and standard error. The search test repeats the same search inside the test process and
// takes the expected score, move and evaluation count from there, so no fixed numbers are kept
// here. Every test starts from a fresh program state, a new game position and its own directory.
// Both the saved file and the in-process search draw on the global Game, so a test changes Game
// first, then writes the file, then searches.
class EngineSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep runs side by side from sharing, or removing, each other's
    // files.
    dir_ = fs::temp_directory_path() /
           ("velmoran_search_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    ResetProgramState();
    NewGamePosition();
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path WriteGame(const std::string& name) {
    const fs::path p = dir_ / name;
    // The unnamed stream closes at the end of this statement, so the whole file is on disk before
    // the path goes to the tool.
    std::ofstream(p, std::ios::binary) << WriteSavedGameText();
    return p;
  }
  ToolRun Engine(const std::string& args) { return testing::RunEngine(dir_, args); }
  // The same search in this process.
  testing::SearchResult SearchHere(int level, uint64_t seed) {
    testing::SearchRig machine;
    machine.Install();
    // Level and seed must equal the tool's --level and --seed. Seeding comes after the set-up, so
    // nothing done there can shift the random numbers the search starts from.
    Game.Level = static_cast<int16_t>(level);
    LoadGamePosition();
    SeedRandom(seed);
    SearchMonitor monitor;
    SearchBestMove(monitor);
    return testing::SearchResult::Take();
  }

  fs::path dir_;
};

// Row before column: a move from row 3, column 5 to row 3, column 8 gives "3,5->3,8", the form the
// tool prints with --coords screen --home-row top.
std::string BoardMove(const MoveRecord& m) {
  return std::to_string(m.FromRow) + "," + std::to_string(m.FromCol) + "->" +
         std::to_string(m.ToRow) + "," + std::to_string(m.ToCol);
}

TEST_F(EngineSearch, PrintsTheValueMoveAndCountOfTheGamesOwnSearch) {
  Game.SideToMove = BLACK;
  const fs::path file = WriteGame("black.tmp");
  const testing::SearchResult here = SearchHere(2, 17);
  const ToolRun r =
      Engine("search " + file.string() + " --level 2 --seed 17 --coords screen --home-row top");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::istringstream lines(r.out);
  std::string line;
  std::vector<std::string> got;
  while (std::getline(lines, line)) got.push_back(line);
  // Stops the test here on a wrong line count, since the checks below index got[0] to got[5].
  ASSERT_EQ(got.size(), 6u) << r.out;
  EXPECT_EQ(got[0], "level 2 seed 17");
  EXPECT_EQ(got[1], "value " + std::to_string(here.score));
  EXPECT_EQ(got[2], "move " + BoardMove(here.chosen));
  EXPECT_EQ(got[3], "evaluations " + std::to_string(here.evals));
  // Timings differ from run to run, so only the start of these two lines is compared.
  EXPECT_EQ(got[4].rfind("seconds ", 0), 0u);
  EXPECT_EQ(got[5].rfind("evaluations per second ", 0), 0u);

  // The options come in another order and the file last, which must not change the result.
  const ToolRun json =
      Engine("search --json --seed 17 --level 2 --coords screen --home-row top " + file.string());
  ASSERT_EQ(json.status, 0) << json.err;
  // The expected text ends at the comma after the evaluation count, because what follows depends
  // on timing.
  const std::string expected = "{\"level\":2,\"seed\":17,\"value\":" + std::to_string(here.score) +
                               ",\"move\":\"" + BoardMove(here.chosen) +
                               "\",\"evaluations\":" + std::to_string(here.evals) + ",";
  EXPECT_EQ(json.out.substr(0, expected.size()), expected) << json.out;
  EXPECT_NE(json.out.find("\"evaluations_per_second\":"), std::string::npos);
  EXPECT_EQ(json.out.back(), '\n');
}

TEST_F(EngineSearch, BadInputIsOneErrorLineAndStatusTwo) {
  const std::string file = WriteGame("game.tmp").string();
  const std::string missing = (dir_ / "missing.tmp").string();
  const std::vector<std::string> bad = {
      "search " + file, "search --level 2", "search " + file + " --level 0",
      "search " + file + " --level 10", "search " + file + " --level two",
      // Whole numbers as written: no blank, no sign.
      "search " + file + " --level ' 3'", "search " + file + " --level +3",
      "search " + file + " --level '3 '", "search " + file + " --level 2 --seed ' 17'",
      "search " + file + " --level 2 --seed +17", std::string("bench --level ' 3'"),
      std::string("bench --level +3"), "search " + file + " --level",
      "search " + file + " --level 2 --seed -1", "search " + file + " --level 2 --fast",
      "search " + missing + " --level 2", "search " + file + " " + file + " --level 2",
      std::string("bench --level 5x"), std::string("bench --levels 2"),
      std::string("bench --twin-to"), std::string("bench --twin-to 10")};
  for (const std::string& args : bad) {
    const ToolRun r = Engine(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.out, "") << args;
    EXPECT_EQ(r.err.rfind("velmoran-engine: ", 0), 0u) << args << ": " << r.err;
    // Exactly one newline: a usage text printed after the error would fail here.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
  }
}

TEST_F(EngineSearch, BenchRunsEveryPositionWithBothSearchesAgreeing) {
  const ToolRun r = Engine("bench --level 1");
  ASSERT_EQ(r.status, 0) << r.err;
  // The blank after each name keeps "initial " from matching the "initial-assists" row, and the
  // newline put before it ties the match to the start of a row.
  for (const char* name : {"initial ", "initial-assists ", "opening ", "middle ", "late "}) {
    const size_t at = r.out.find(std::string("\n") + name);
    ASSERT_NE(at, std::string::npos) << name << "\n" << r.out;
    // With newlines at 10 and 50 this takes 39 characters from 11, the row without either newline.
    const std::string row = r.out.substr(at + 1, r.out.find('\n', at + 1) - at - 1);
    EXPECT_NE(row.find(" same"), std::string::npos) << row;
  }
  const ToolRun json = Engine("bench --level 2 --json");
  ASSERT_EQ(json.status, 0) << json.err;
  // One outer object and three for each of the five positions, 16 in all; without the twin a
  // position has two.
  EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '{'), 1 + 5 * 3);
  EXPECT_NE(json.out.find("\"same\":true}\n"), std::string::npos);
  // The check above is met by a single agreeing result; this one rules out a disagreeing one
  // anywhere.
  EXPECT_EQ(json.out.find("\"same\":false"), std::string::npos);
}

TEST_F(EngineSearch, BenchRunsTheTwinOnlyUpToTheLevelAsked) {
  // Level 2 lies above the bound of 1, so the twin is left out and 11 objects remain. The second
  // run has level and bound both 1 and expects the twin, so the bound is inclusive.
  const ToolRun without = Engine("bench --level 2 --twin-to 1 --json");
  ASSERT_EQ(without.status, 0) << without.err;
  EXPECT_EQ(std::count(without.out.begin(), without.out.end(), '{'), 1 + 5 * 2);
  EXPECT_EQ(without.out.find("\"twin\""), std::string::npos);
  const ToolRun with = Engine("bench --level 1 --twin-to 1 --json");
  ASSERT_EQ(with.status, 0) << with.err;
  EXPECT_EQ(std::count(with.out.begin(), with.out.end(), '{'), 1 + 5 * 3);
}

}  // namespace
}  // namespace velmoran
