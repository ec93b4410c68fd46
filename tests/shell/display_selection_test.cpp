/*
 * Tries command lines on colour and monochrome terminals and checks the colour mode, the screen's
 * output and the sound that SelectDisplay leaves. Each table row is a test of its own, with a
 * fresh program state and platform.
 */
#include "shell/display_selection.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

#include "core/game_state.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "shell/program_state.h"

namespace velmoran {
namespace {

// The first two fields are the input, the last two the expected result.
struct Case {
  const char* command_line;
  bool terminal_monochrome;
  bool colour;
  bool sound;
};

// GoogleTest finds this by its name and argument type, and would otherwise print a Case as raw
// bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << '"' << c.command_line << '"' << (c.terminal_monochrome ? " on a monochrome terminal" : "");
}

class DisplaySelection : public ::testing::TestWithParam<Case> {};

TEST_P(DisplaySelection, LettersAndTheTerminalDecideColourAndSound) {
  const Case& c = GetParam();
  ResetProgramState();
  VirtualPlatform vp;
  // The kind of terminal is set before SelectDisplay, which depends on it.
  vp.terminal.SetMonochrome(c.terminal_monochrome);
  vp.Install();
  SelectDisplay(c.command_line);
  EXPECT_EQ(Game.ColourMode, c.colour);
  EXPECT_EQ(sys::Screen().ColourOutput(), c.colour);
  EXPECT_EQ(Game.SoundOn, c.sound);
}

// C wins over M in either order, and overrides a monochrome terminal too. S turns the sound off.
INSTANTIATE_TEST_SUITE_P(
    Table, DisplaySelection,
    ::testing::Values(Case{"", false, true, true}, Case{"m", false, false, true},
                      Case{"MC", false, true, true}, Case{"/cm", false, true, true},
                      Case{"  s", false, true, false}, Case{"word with d", false, true, true},
                      Case{"", true, false, true}, Case{"C", true, true, true},
                      Case{"ms", true, false, false}),
    // "letters_MC_colour_terminal": the command line's letters (other characters as _)
    // and the kind of terminal.
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string name = "letters_";
      // GoogleTest wants unique names of letters, digits and underscores. The two empty command
      // lines differ only by the terminal suffix.
      for (const char ch : std::string_view(info.param.command_line))
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name + (info.param.terminal_monochrome ? "_mono_terminal" : "_colour_terminal");
    });

}  // namespace
}  // namespace velmoran
