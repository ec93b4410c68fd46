#pragma once
// A new game on the virtual platform: colour display, mouse present, the initial
// position drawn, WHITE (keyboard) to move against BLACK (computer).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/random_source.h"
#include "dialogs/mouse.h"
#include "display/board_display.h"
#include "platform/virtual/virtual_platform.h"
#include "play/game_board_drawing.h"
#include "play/game_position.h"
#include "shell/program_state.h"
#include "support/display_setup.h"

namespace velmoran::testing {

inline void StartFreshGame(VirtualPlatform& vp) {
  ResetProgramState();
  vp.Install();
  UseDisplay(true);
  MouseInit(Game.NoMouse);
  SeedRandom(7);
  Game.Rows = 9;
  Game.Cols = 9;
  NewGamePosition();
  Game.SideToMove = WHITE;
  Game.RoundNumber = 1;
  Game.MoveNumber = 1;
  DrawGameBoard();
}

// A fixture with that game set up on its own virtual platform, `vp`.
class InFreshGame : public ::testing::Test {
 protected:
  void SetUp() override { StartFreshGame(vp); }
  VirtualPlatform vp;
};

inline std::vector<InputEvent> Join(std::vector<std::vector<InputEvent>> parts) {
  std::vector<InputEvent> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The sounding segments of one frequency in the speaker's log.
inline size_t TonesOf(const VirtualSpeaker& speaker, double hz) {
  size_t n = 0;
  for (const auto& e : speaker.Log()) n += e.segment.Hz == hz;
  return n;
}

// Whether the presented screen shows `text` at (row, col).
inline bool Shows(const TextScreen& shown, int row, int col, const std::string& text) {
  return shown.RowText(row).compare(static_cast<size_t>(col - 1), text.size(), text) == 0;
}

}  // namespace velmoran::testing
