// How a cell's attribute is shown on terminals of different abilities.
#include <gtest/gtest.h>

#include "platform/terminal_colours.h"
#include "platform/text_screen.h"

namespace velmoran {
namespace {

constexpr TerminalAbilities kFull{256, true};
constexpr TerminalAbilities kEight{8, true};
constexpr TerminalAbilities kNoBlink{256, false};
constexpr TerminalAbilities kNone{0, false};

TEST(TerminalColours, PcColoursInTheTerminalsOrder) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(TerminalColourOfPc(pc), expected[pc]) << pc;
}

TEST(TerminalColours, LooksOnEachKindOfTerminal) {
  struct Case {
    uint8_t attr;
    bool colour;
    TerminalAbilities abilities;
    CellLook look;
  } cases[] = {
      {MakeAttr(14, 1), true, kFull, {11, 4}},                      // yellow on blue
      {MakeAttr(14, 1), true, kEight, {3, 4, true}},                // bright through bold
      {MakeAttr(31, 4), true, kFull, {15, 1, false, true}},         // blinking white on red
      {MakeAttr(23, 4), true, kNoBlink, {15, 1}},                   // cannot blink: bright
      {MakeAttr(7, 0), false, kFull, {7, 0}},                       // mono: plain
      {MakeAttr(14, 1), false, kFull, {15, 7}},                     // mono: bright on white
      {MakeAttr(16, 7), false, kFull, {0, 7, false, true}},         // mono: blinking black on white
      {MakeAttr(3, 5), false, kFull, {7, 7}},                       // mono: any colour is white
      {MakeAttr(8, 0), false, kFull, {0, 0}},                       // mono: dark grey is black
      {MakeAttr(0, 7), true, kNone, {-1, -1, false, false, true}},  // no colours: reverse
      {MakeAttr(15, 0), true, kNone, {-1, -1, true}},               // no colours: bold
  };
  for (const Case& c : cases) {
    const CellLook look = LookOfAttr(c.attr, c.colour, c.abilities);
    EXPECT_EQ(look, c.look) << "attr " << int(c.attr) << " colour " << c.colour << " colours "
                            << c.abilities.Colours << ": got " << look.Fg << "/" << look.Bg
                            << " bold " << look.Bold << " blink " << look.Blink;
  }
}

}  // namespace
}  // namespace velmoran
