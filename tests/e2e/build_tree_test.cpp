// The build tree and the checkout as a developer meets them: the built programs carry
// their instructions wherever the build directory is, and the files the game and the
// tool write when run at the checkout's root stay out of git's way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/engine_tool.h"

namespace velmoran {
namespace {

namespace fs = std::filesystem;

TEST(BuildTree, TheBuiltGameFindsItsInstructionsBesideItself) {
  // The game looks beside its program and one directory above; only the first holds for
  // a build directory outside the checkout (cmake -S . -B /elsewhere).
  const fs::path beside = fs::path(VELMORAN_BINARY).parent_path() / "VELMORAN.DOC";
  ASSERT_TRUE(fs::is_regular_file(beside)) << beside;
  EXPECT_EQ(testing::ReadAll(beside), testing::ReadAll(VELMORAN_SOURCE_DOC));
}

TEST(Checkout, TheGamesFilesAndTheBuildFoldersAreIgnored) {
  const std::string source = VELMORAN_SOURCE_DIR;
  if (std::system(("git -C '" + source + "' rev-parse >/dev/null 2>&1").c_str()) != 0)
    GTEST_SKIP() << "not a git checkout";
  for (const char* name :
       {"VELMORAN.SET", "VELMORAN.SCR", "VELMORAN.TMP", "VELMORAN.REC", ".VELMORAN.SET.new.42.0",
        ".VELMORAN.TMP.new.1234.7", "build/velmoran", "build-play/velmoran",
        "build-sanitize/tests/x", "build-web/index.html"}) {
    const std::string command = "git -C '" + source + "' check-ignore -q --no-index '" + name + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << name << " is not ignored";
  }
  for (const char* name : {"VELMORAN.DOC", "src/core/board.h", "README.md"}) {
    const std::string command = "git -C '" + source + "' check-ignore -q --no-index '" + name + "'";
    EXPECT_NE(std::system(command.c_str()), 0) << name << " is ignored";
  }
}

}  // namespace
}  // namespace velmoran
