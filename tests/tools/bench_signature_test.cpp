// The bench's signature: how many positions the search evaluates on the bench positions at
// level 3. The figure moves with any change to the search's work (its order of moves, its
// cut-offs, its evaluation), so that such a change is made knowingly and the figure pinned
// again with it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <regex>
#include <string>

#include "support/engine_tool.h"

namespace velmoran {
namespace {

namespace fs = std::filesystem;

TEST(BenchSignature, TheLevelThreeSearchesEvaluateAsManyPositionsAsBefore) {
  const fs::path dir =
      fs::temp_directory_path() / ("velmoran_bench_signature_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const testing::ToolRun run = testing::RunEngine(dir, "bench --level 3 --twin-to 0 --json");
  fs::remove_all(dir);
  ASSERT_EQ(run.status, 0) << run.err;

  const std::regex entry(
      R"re("position":"([a-z-]+)","level":3,"search":\{[^}]*"evaluations":(\d+))re");
  uint64_t total = 0;
  int positions = 0;
  std::string each;
  for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), entry);
       it != std::sregex_iterator(); ++it) {
    total += std::stoull((*it)[2].str());
    each += " " + (*it)[1].str() + " " + (*it)[2].str();
    ++positions;
  }
  EXPECT_NE(run.out.find("\"seed\":20260101"), std::string::npos) << run.out;
  EXPECT_EQ(positions, 5) << run.out;
  EXPECT_EQ(total, 5'654'243u) << "evaluations:" << each;
}

}  // namespace
}  // namespace velmoran
