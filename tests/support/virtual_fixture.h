#pragma once
// Test fixtures on the virtual platform: the game-state record as a fresh program has it
// and newly installed virtual devices (`vp`), plain or on a colour display.
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "platform/virtual/virtual_platform.h"
#include "shell/program_state.h"
#include "support/display_setup.h"

namespace velmoran::testing {

class OnVirtualPlatform : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    vp.Install();
  }
  VirtualPlatform vp;
};

// The same with the palette and default colours of a colour display.
class OnColourDisplay : public OnVirtualPlatform {
 protected:
  void SetUp() override {
    OnVirtualPlatform::SetUp();
    UseDisplay(true);
  }
};

}  // namespace velmoran::testing
