// Any bytes as a settings file: loading never crashes, leaves every value in range, and
// what it then saves loads back the same.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/game_state.h"
#include "platform/virtual/virtual_platform.h"
#include "shell/palette.h"
#include "shell/program_state.h"
#include "shell/settings_file.h"

using namespace velmoran;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  VirtualPlatform vp;
  vp.files.files["VELMORAN.SET"] = std::string(reinterpret_cast<const char*>(data), size);
  vp.Install();
  ResetProgramState();
  Game.ColourMode = size % 2 != 0;
  InitPalette();
  LoadSettings();
  const GameState& g = Game;
  const auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
  if (!in(g.PlayerType[Side::WHITE], 1, 2) || !in(g.PlayerType[Side::BLACK], 1, 2)) std::abort();
  if (!(g.MinThinkTime >= 0.1f && g.MinThinkTime <= 9.9f)) std::abort();
  if (!in(g.Level, 1, g.MaxLevel)) std::abort();
  for (int colour : {g.WhiteColour, g.BlackColour, g.TieColour}) {
    if (!in(colour, 1, 7)) std::abort();
  }
  // What the program writes it reads back the same: the integers exactly, the think time
  // to the seven digits it is written with, so that the next save writes the same text.
  const GameState loaded = Game;
  SaveSettings();
  const std::string written = vp.files.files["VELMORAN.SET"];
  LoadSettings();
  if (g.PlayerType != loaded.PlayerType || g.Level != loaded.Level ||
      g.WhiteColour != loaded.WhiteColour || g.BlackColour != loaded.BlackColour ||
      g.TieColour != loaded.TieColour || g.ReservedColour != loaded.ReservedColour ||
      std::fabs(g.MinThinkTime - loaded.MinThinkTime) > 1e-6f * loaded.MinThinkTime) {
    std::abort();
  }
  SaveSettings();
  if (vp.files.files["VELMORAN.SET"] != written) std::abort();
  return 0;
}
