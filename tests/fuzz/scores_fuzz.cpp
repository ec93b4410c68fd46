// Any bytes as a score file: loading never crashes, and what it read saves and reads back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/game_state.h"
#include "platform/virtual/virtual_platform.h"
#include "shell/program_state.h"
#include "shell/score_file.h"

using namespace velmoran;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VirtualPlatform vp;
  vp.files.files["VELMORAN.SCR"] = std::string(reinterpret_cast<const char*>(data), size);
  vp.Install();
  ResetProgramState();
  LoadScores();
  const auto read = Game.Tally;
  SaveScores();
  Game.Tally = {0, 0, 0};
  LoadScores();
  if (Game.Tally != read) std::abort();
  return 0;
}
