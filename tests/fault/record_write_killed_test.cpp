// A run killed while it appends to VELMORAN.REC leaves the file as it was or with the
// whole new record, never a part of one; its unfinished new version is cleared at the
// next start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "core/game_state.h"
#include "platform/real/disk_files.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "rules/game_record.h"
#include "play/game_position.h"
#include "shell/program_state.h"
#include "shell/record_file.h"

namespace velmoran {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// In a child: appends the same finished game to the records in the current directory
// until it is killed.
[[noreturn]] void AppendForEver() {
  VirtualPlatform vp;
  DiskFiles disk(std::vector<std::string>{});
  Devices devices = vp.AsDevices();
  devices.files = &disk;
  ResetProgramState();
  sys::Install(devices);
  Game.Rows = Game.Cols = 9;
  NewGamePosition();
  StartMoveLog(Game.Moves, Game.GameBoard, Side::WHITE, 1, false);
  Game.EndedBy = GameEnding::Aborted;
  for (;;) AppendGameRecord();
}

TEST(RecordWriteKilled, LeavesTheOldRecordsOrTheWholeNewOnes) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("velmoran-killed-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  // Half a megabyte of earlier games, so that every append takes a while.
  std::string old;
  while (old.size() < 500'000) old += "[Event \"earlier\"]\n\n1. e3-h3 e2-f2\n\n";
  std::ofstream(dir / "VELMORAN.REC", std::ios::binary) << old;
  // 24 kills by default; VELMORAN_KILLED_WRITE_RUNS asks for more.
  const char* asked = std::getenv("VELMORAN_KILLED_WRITE_RUNS");
  const int runs = asked != nullptr && std::atoi(asked) > 0 ? std::atoi(asked) : 24;
  for (int run = 0; run < runs; ++run) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (chdir(dir.c_str()) != 0) _exit(3);
      AppendForEver();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(3 + 7 * (run % 24)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string now = ReadAll(dir / "VELMORAN.REC");
    ASSERT_EQ(now.compare(0, old.size(), old), 0) << "run " << run;
    const GameRecordsRead read = ReadGameRecords(now);
    ASSERT_TRUE(read.ok) << "run " << run << ": " << read.error;
    for (const GameRecord& record : read.records) {
      if (record.Tag("Event") == "velmoran") {
        EXPECT_EQ(record.Tag("Termination"), "aborted");
      }
    }
    old = now;
  }
  // What a killed run left beside the file goes at the next start.
  int left = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    left += entry.path().filename() != "VELMORAN.REC";
  RecordProperty("new_versions_left", left);
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  DiskFiles::ClearStaleTemporaries("VELMORAN.");
  std::filesystem::current_path(cwd);
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    EXPECT_EQ(entry.path().filename(), "VELMORAN.REC");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace velmoran
