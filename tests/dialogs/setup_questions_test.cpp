/*
 * Plays the player's side of the questions asked before a game: home row, king option and
 * difficulty level. Input is tied to the screen, so WhenText sends keys or clicks once the
 * question is showing, and a second condition with no input catches the echo before the row is
 * cleared. The tests then compare the returned or stored answer, the cleared row and the number of
 * tones, which tells how often a question was asked.
 */
#include "dialogs/setup_questions.h"

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "dialogs/mouse.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "play/game_palette.h"
#include "support/display_setup.h"
#include "support/screen_assertions.h"
#include "support/virtual_fixture.h"

namespace velmoran {
namespace {

using testing::CellsInColours;
using testing::CellText;
using VT = VirtualTerminal;

// Puts the event lists one after another, so the clicks happen in the order in which they are
// written.
std::vector<InputEvent> Join(std::vector<std::vector<InputEvent>> parts) {
  std::vector<InputEvent> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

size_t TonesOf(const VirtualSpeaker& speaker, double hz) {
  size_t n = 0;
  // The comparison yields 0 or 1, so the sum is the number of tones at exactly this frequency.
  for (const auto& e : speaker.Log()) n += e.segment.Hz == hz;
  return n;
}

class SetupQuestions : public testing::OnColourDisplay {
 protected:
  void SetUp() override {
    OnColourDisplay::SetUp();
    MouseInit(false);
  }
};

// The question is 51 characters long, so the echoed digit stands in column 52.
const std::string kHomeRow = "WHITE HOME ROW AT BOTTOM (1) OR TOP (2) OF SCREEN? ";

TEST_F(SetupQuestions, HomeRowByKey) {
  struct Case {
    std::string keys;
    bool at_bottom;
  };
  // The x and the 0 must be passed over before the 1 is taken. The last key of each case is its
  // answer, which is why the echo check can use keys.back().
  for (const Case& c : {Case{"x01", true}, Case{"2", false}}) {
    // Starting from true, the answer 2 has to change the setting.
    Game.WhiteHomeAtBottom = true;
    bool echo_seen = false;
    vp.terminal.WhenText(kHomeRow, VT::Keys(c.keys));
    vp.terminal.When(
        [&](const TextScreen& shown) {
          echo_seen = shown.RowText(6).substr(0, 52) == kHomeRow + c.keys.back() &&
                      AttrFg(shown.AttrAt(6, 1)) == 11 && AttrFg(shown.AttrAt(6, 52)) == 14;
          return echo_seen;
        },
        {});
    AskHomeRow(GamePalette(), Game.WhiteHomeAtBottom);
    EXPECT_EQ(Game.WhiteHomeAtBottom, c.at_bottom) << c.keys;
    EXPECT_TRUE(echo_seen) << "only the answer is echoed, in the echo colour";
    EXPECT_EQ(CellText(6, 1, 80), std::string(80, ' '));
    EXPECT_FALSE(Mouse.MouseCursorShown);
  }
}

TEST_F(SetupQuestions, HomeRowByClickOnTheDigitNotTheBracket) {
  // "(1)" covers columns 26..28, "(2)" 37..39.
  vp.terminal.WhenText(
      kHomeRow, Join({VT::Click(6, 26), VT::Click(6, 28), VT::Click(7, 27), VT::Click(6, 38)}));
  AskHomeRow(GamePalette(), Game.WhiteHomeAtBottom);
  EXPECT_FALSE(Game.WhiteHomeAtBottom);
  EXPECT_TRUE(vp.terminal.ScriptDone());

  vp.terminal.WhenText(kHomeRow, VT::Click(6, 27));
  AskHomeRow(GamePalette(), Game.WhiteHomeAtBottom);
  EXPECT_TRUE(Game.WhiteHomeAtBottom);
}

TEST_F(SetupQuestions, KingOption) {
  bool prompt_seen = false;
  vp.terminal.When(
      [&](const TextScreen& shown) {
        prompt_seen = shown.RowText(3).rfind("PERMIT KING TO ASSIST IN CAPTURES (Y/N)? ", 0) == 0 &&
                      AttrFg(shown.AttrAt(3, 1)) == 12;
        return prompt_seen;
      },
      VT::Keys("qy"));
  // The q is no answer and does not ask the question afresh: the tone is counted once below.
  EXPECT_TRUE(AskKingOption(GamePalette(), true));
  EXPECT_TRUE(prompt_seen);
  EXPECT_EQ(CellText(3, 1, 80), std::string(80, ' '));
  EXPECT_EQ(TonesOf(vp.speaker, 332), 1u);

  vp.terminal.Then(VT::Keys("N"));
  EXPECT_FALSE(AskKingOption(GamePalette(), true));
}

TEST_F(SetupQuestions, ShowKingOption) {
  sys::Screen().Locate(1, 50);
  sys::Screen().Print(std::string(31, '#'));
  ShowKingOption(GamePalette(), true);
  // The message owns columns 53 to 80. It pads its text to all 28 cells, so old characters vanish
  // whether the option is on or off, and columns 50 to 52 stay untouched.
  EXPECT_EQ(CellText(1, 50, 31), "###  KING CAN CAPTURE          ");
  EXPECT_TRUE(CellsInColours(1, 53, 28, 7, 1));
  ShowKingOption(GamePalette(), false);
  EXPECT_EQ(CellText(1, 50, 31), "###" + std::string(28, ' '));
}

const std::string kLevel = "DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ";
constexpr bool kSoundOn = true;

TEST_F(SetupQuestions, LevelZeroRewritesTheQuestionWithItsTone) {
  bool echo_seen = false;
  // Two conditions on the same text: the 0 is outside 1 to 9 and has the question written again,
  // and only then is the 5 typed. Each asking sounds one 432 Hz tone.
  vp.terminal.WhenText(kLevel, VT::Keys("0"));
  vp.terminal.WhenText(kLevel, VT::Keys("5"));
  vp.terminal.When(
      [&](const TextScreen& shown) {
        // The question has 38 characters, so the accepted digit is echoed in column 39.
        echo_seen = shown.RowText(2).substr(0, 39) == kLevel + "5" &&
                    AttrFg(shown.AttrAt(2, 39)) == 14 && AttrFg(shown.AttrAt(2, 1)) == 14;
        return echo_seen;
      },
      {});
  EXPECT_EQ(AskLevel(GamePalette(), kSoundOn, 9), 5);
  EXPECT_TRUE(echo_seen);
  EXPECT_EQ(TonesOf(vp.speaker, 432), 2u) << "asked twice";
  EXPECT_EQ(CellText(2, 1, 80), std::string(80, ' '));
  EXPECT_TRUE(CellsInColours(2, 1, 80, 7, 1));
}

TEST_F(SetupQuestions, LevelByClickOnItsDigit) {
  // "DIFFICULTY LEVEL (" is 18 columns: "1" at 19, "," at 20, "7" at 31, ")" at 36.
  vp.terminal.WhenText(kLevel, Join({VT::Click(2, 32), VT::Click(2, 18), VT::Click(2, 36),
                                     VT::Click(2, 5), VT::Click(2, 31)}));
  EXPECT_EQ(AskLevel(GamePalette(), kSoundOn, 9), 7);
  EXPECT_EQ(TonesOf(vp.speaker, 432), 1u) << "clicks beside the digits do nothing at all";
}

TEST_F(SetupQuestions, LevelWithSoundOffIsSilent) {
  const bool sound_on = false;
  vp.terminal.WhenText(kLevel, VT::Keys("a9"));
  EXPECT_EQ(AskLevel(GamePalette(), sound_on, 9), 9);
  EXPECT_TRUE(vp.speaker.Log().empty());
}

// The sound key may switch the sound while the question waits: the question asked again
// after a wrong key sounds as the switch stands then.
TEST_F(SetupQuestions, LevelAskedAgainFollowsTheSoundSwitch) {
  bool sound_on = true;
  vp.terminal.When(
      [&sound_on](const TextScreen& shown) {
        if (shown.RowText(2).rfind(kLevel, 0) != 0) return false;
        // Switches the sound off after the first tone, while the question waits. AskLevel has to
        // look at the caller's variable again for the second asking; a value kept from the start
        // of the call would give two tones.
        sound_on = false;
        return true;
      },
      VT::Keys("0"));
  vp.terminal.WhenText(kLevel, VT::Keys("4"));
  EXPECT_EQ(AskLevel(GamePalette(), sound_on, 9), 4);
  EXPECT_EQ(TonesOf(vp.speaker, 432), 1u) << "only the first asking sounded";
}

TEST_F(SetupQuestions, SetBoardSizeHidesTheMouse) {
  // The cursor is shown first so that hiding it is a change the test can see.
  MouseShow();
  const BoardSize size = SetBoardSize();
  EXPECT_EQ(size.rows, 9);
  EXPECT_EQ(size.cols, 9);
  EXPECT_FALSE(Mouse.MouseCursorShown);
}

}  // namespace
}  // namespace velmoran
