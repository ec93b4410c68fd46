// scripts/play.sh as a player uses it from a directory of their own: the game is built in
// the checkout but runs where the script was started, so its files are that directory's.
// The build tools and the game are stand-ins that note where they ran.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/game_terminal.h"

namespace velmoran {
namespace {

namespace fs = std::filesystem;

void WriteScript(const fs::path& path, const std::string& body) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "#!/bin/sh\n" << body;
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
}

std::string FirstLine(const fs::path& path) {
  std::string line;
  std::ifstream in(path);
  std::getline(in, line);
  return line;
}

TEST(PlayScript, RunsTheGameInTheDirectoryItWasStartedFrom) {
  const fs::path root = fs::temp_directory_path() / ("velmoran-play-" + std::to_string(getpid()));
  fs::remove_all(root);
  const fs::path checkout = root / "checkout";
  const fs::path player = root / "my games";
  const fs::path notes = root / "notes";
  fs::create_directories(player);
  fs::create_directories(notes);
  const fs::path source = fs::path(VELMORAN_SOURCE_DOC).parent_path();
  fs::create_directories(checkout / "scripts");
  fs::copy_file(source / "scripts" / "play.sh", checkout / "scripts" / "play.sh");
  WriteScript(checkout / "scripts" / "setup-deps.sh", "exit 0\n");
  WriteScript(root / "bin" / "cmake", "pwd >> \"$PLAY_NOTES/cmake\"\n");
  WriteScript(checkout / "build-play" / "velmoran",
              "pwd > \"$PLAY_NOTES/game\"\necho \"$@\" > \"$PLAY_NOTES/letters\"\n");

  const std::string command = "cd '" + player.string() + "' && PATH='" + (root / "bin").string() +
                              "':\"$PATH\" PLAY_NOTES='" + notes.string() + "' '" +
                              (checkout / "scripts" / "play.sh").string() + "' M S >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_EQ(FirstLine(notes / "game"), player.string());
  EXPECT_EQ(FirstLine(notes / "letters"), "M S");
  EXPECT_EQ(FirstLine(notes / "cmake"), checkout.string()) << "built in the checkout";
  fs::remove_all(root);
}

}  // namespace
}  // namespace velmoran
