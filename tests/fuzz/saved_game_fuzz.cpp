// Any bytes as a saved game: reading never crashes, and whatever it accepts is a sound
// position that writes back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/game_state.h"
#include "shell/program_state.h"
#include "shell/saved_game.h"

using namespace velmoran;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckSound() {
  const GameState& g = Game;
  Require(g.Rows >= 1 && g.Rows <= 9 && g.Cols >= 1 && g.Cols <= 9);
  Require(g.SideToMove == 1 || g.SideToMove == 2);
  Require(g.FirstSide == 1 || g.FirstSide == 2);
  Require(g.History[0][0][0] >= 0 && g.History[0][0][0] <= 10);
  Require(g.GameTime >= 0 && g.SideTime[Side::WHITE] >= 0 && g.SideTime[Side::BLACK] >= 0);
  for (int r = 1; r <= g.Rows; ++r) {
    for (int c = 1; c <= g.Cols; ++c) Require(IsKnownCellCode(g.GameBoard[r][c]));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetProgramState();
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (!ReadSavedGameText(text).ok) return 0;
  CheckSound();
  const std::string written = WriteSavedGameText();
  ResetProgramState();
  Require(ReadSavedGameText(written).ok);
  Require(WriteSavedGameText() == written);
  return 0;
}
