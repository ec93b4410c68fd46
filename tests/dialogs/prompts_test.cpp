/*
 * Drives the prompt helpers on a virtual screen, keyboard, mouse, speaker and clock. A typical
 * test prints a question, queues timed input, calls the helper, and then checks the answer, the
 * cells and colours on the screen, and the virtual time that passed. The question helpers work
 * from what is already on the screen and from the cursor position, so a prompt must be printed
 * before the call; AskYesNoAt prints its own. The last tests cover pure text and attribute
 * functions and need no platform.
 */
#include "dialogs/prompts.h"

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "dialogs/mouse.h"
#include "platform/key_codes.h"
#include "platform/speaker.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "play/game_dialog_scene.h"
#include "play/game_palette.h"
#include "support/display_setup.h"
#include "support/fresh_game.h"
#include "support/screen_assertions.h"
#include "support/virtual_fixture.h"

namespace velmoran {
namespace {

using testing::CellsInColours;
using testing::CellText;
using testing::Join;
using VT = VirtualTerminal;

class Prompts : public testing::OnColourDisplay {
 protected:
  void SetUp() override {
    // The base set-up goes first because MouseInit works on the platform that the fixture
    // provides. BLACK is made the side to move so that echoes through GameDialogScene have a known
    // colour: 4, or 12 when bright.
    OnColourDisplay::SetUp();
    MouseInit(false);
    Game.SideToMove = BLACK;
  }
  // Writes a prompt on BLACK's message line and leaves the cursor after it.
  void Prompt(const std::string& text, int row = 22, int col = 29) {
    sys::Screen().Locate(row, col);
    sys::Screen().Print(text);
  }
};

TEST_F(Prompts, LowerCaseYAnswersAfterIgnoredKeys) {
  Prompt("RESIGN (Y/N)? ");
  // The letter x, Escape and Home are not answers, so the wait must go on past them until the y.
  vp.terminal.Then(
      Join({VT::Keys("x"), {VT::Key("\x1b"), VT::Key(ExtendedKey(SCAN_HOME))}, VT::Keys("y")}));
  std::string answer;
  AskYesNo(GameDialogScene, answer);
  EXPECT_EQ(answer, "Y");
  // The prompt is 14 characters long and fills columns 29 to 42, so the echo takes 43 to 45 and
  // leaves the cursor at 46.
  EXPECT_EQ(CellText(22, 29, 18), "RESIGN (Y/N)? YES ");
  EXPECT_TRUE(CellsInColours(22, 43, 3, 12, 1)) << "the side to move's bright colour";
  EXPECT_EQ(sys::Screen().CursorCol(), 46);
  EXPECT_FALSE(Mouse.MouseCursorShown);
}

// The colours may change while the question waits (a command key): the echo is written in
// those of the scene as it stands after the wait.
TEST_F(Prompts, EchoTakesTheColoursOfTheSceneAfterTheWait) {
  Palette palette = GamePalette();
  // The palette is captured by reference, so each call of the scene gives the colours of that
  // moment. The mover is WHITE while the game's side to move is BLACK, which shows that the echo
  // follows the scene.
  const SceneNow scene = [&palette] {
    DialogScene now;
    now.palette = palette;
    now.mover = Side::WHITE;
    return now;
  };
  Prompt("RESIGN (Y/N)? ", 2);
  vp.terminal.When(
      [&palette](const TextScreen&) {
        // Runs while the question is waiting, before the y is typed. Bright is the colour plus 8,
        // so 5 must come out as 13; a scene taken before the wait would give 3 + 8 = 11.
        palette.white_side = 5;
        return true;
      },
      VT::Keys("y"));
  std::string answer;
  AskYesNo(scene, answer);
  EXPECT_EQ(answer, "Y");
  EXPECT_EQ(CellText(2, 43, 3), "YES");
  EXPECT_TRUE(CellsInColours(2, 43, 3, 13, 1)) << "WHITE's new colour, bright";
  EXPECT_EQ(Game.WhiteColour, 3) << "the game's settings are not what it reads";
}

TEST_F(Prompts, KeysTypedBeforeTheQuestionAreFlushed) {
  Prompt("RESIGN (Y/N)? ");
  // The y is in the keyboard queue when AskYesNo starts and must be dropped; the n arrives during
  // the wait and is the first key that counts.
  vp.terminal.Then(VT::Keys("y"), 0.1);
  vp.terminal.Then(VT::Keys("n"), 1.0);
  sys::Idle(0.2);  // the "y" arrives before the question is asked
  std::string answer;
  AskYesNo(GameDialogScene, answer);
  EXPECT_EQ(answer, "N");
  EXPECT_EQ(CellText(22, 43, 3), "NO ");
}

// A cursor column, the key typed there, and the text expected from that column on. The test cuts
// the text to the cells left in the row, 81 - col, so "Y  " at column 79 is compared as two cells.
struct EchoCase {
  int col;
  std::string key;
  std::string echo;
};

TEST_F(Prompts, EchoShrinksAtTheRightEdge) {
  // YES needs three cells: from column 78 it ends at 80 and fits, from 79 it would run over, so
  // the bare letter is written. NO still fits at 79 but not at 80.
  const EchoCase cases[] = {
      {78, "y", "YES"}, {79, "y", "Y  "}, {79, "n", "NO "}, {80, "n", "N"}, {80, "y", "Y"}};
  for (const EchoCase& ec : cases) {
    // Each case installs its own platform, so no text or queued key from one case reaches the
    // next.
    VirtualPlatform fresh;
    fresh.Install();
    sys::Screen().SetColour(7, 1);
    sys::Screen().Clear();
    fresh.terminal.Then(VT::Keys(ec.key));
    sys::Screen().Locate(5, ec.col);
    std::string answer;
    AskYesNo(GameDialogScene, answer);
    EXPECT_EQ(CellText(5, ec.col, 81 - ec.col), ec.echo.substr(0, 81 - ec.col)) << ec.col;
    EXPECT_EQ(CellText(6, 1, 2), "  ") << "nothing spills onto the next line";
  }
}

TEST_F(Prompts, ClicksOnYAndNAnswer) {
  // "RESIGN (" covers 29..36: Y at 37, "/" at 38, N at 39, ")" at 40; cursor at 43.
  Prompt("RESIGN (Y/N)? ");
  // In turn: the slash, the closing bracket, the Y column one row too high, and the cursor cell.
  // None of them may answer; the fifth click lands on the Y.
  vp.terminal.Then(Join({VT::Click(22, 38), VT::Click(22, 40), VT::Click(21, 37), VT::Click(22, 43),
                         VT::Click(22, 37)}));
  std::string answer;
  AskYesNo(GameDialogScene, answer);
  EXPECT_EQ(answer, "Y");
  EXPECT_TRUE(vp.terminal.ScriptDone()) << "only the last click answered";

  Prompt("RESIGN (Y/N)? ");
  vp.terminal.Then(VT::Click(22, 39));
  AskYesNo(GameDialogScene, answer);
  EXPECT_EQ(answer, "N");
  EXPECT_EQ(CellText(22, 43, 2), "NO");
}

TEST_F(Prompts, HeldButtonCountsWhereItIsReleased) {
  Prompt("RESIGN (Y/N)? ");
  const double start = vp.clock.Now();
  // Pressed on the N but let go on the Y three seconds later. The position at the release decides,
  // so the question cannot return before the button is up.
  vp.terminal.Then({VT::Press(22, 39), VT::Release(22, 37)}, 0.1, 3.0);
  std::string answer;
  AskYesNo(GameDialogScene, answer);
  EXPECT_EQ(answer, "Y");
  EXPECT_GE(vp.clock.Now() - start, 3.0);
}

TEST_F(Prompts, KeyboardAloneWithoutAMouse) {
  vp.terminal.SetMouseButtons(0);
  // The fixture has already started the mouse, so it must be started again to notice that there
  // are no buttons. The click on the Y then has no effect; otherwise the answer would be Y.
  MouseInit(false);
  Prompt("RESIGN (Y/N)? ");
  vp.terminal.Then(Join({VT::Click(22, 37), VT::Keys("n")}));
  std::string answer;
  AskYesNo(GameDialogScene, answer);
  EXPECT_EQ(answer, "N");
}

TEST_F(Prompts, AskYesNoAtEchoesTheWordThenClearsTheRow) {
  TextScreen& screen = sys::Screen();
  screen.Locate(3, 1);
  // Old text across the whole row shows that the question blanks what lies to the right of it, and
  // that the row is empty again at the end.
  screen.Print(std::string(80, '#'));
  screen.SetColour(12, 1);
  bool echo_seen = false;
  vp.terminal.Then(VT::Keys("y"));
  // The row is cleared before AskYesNoAt returns, so the echo can only be caught by this
  // condition, which looks at the screen during the call and sends no input. The question has 41
  // characters, which puts YES at columns 42 to 44 and leaves 36 blanks.
  vp.terminal.When(
      [&](const TextScreen& shown) {
        const std::string row = shown.RowText(3);
        echo_seen = row.substr(0, 44) == "PERMIT KING TO ASSIST IN CAPTURES (Y/N)? YES" &&
                    AttrFg(shown.AttrAt(3, 42)) == 11 && AttrFg(shown.AttrAt(3, 1)) == 12 &&
                    row.substr(44) == std::string(36, ' ');
        return echo_seen;
      },
      {});
  std::string answer;
  const double start = vp.clock.Now();
  AskYesNoAt(GamePalette(), true, 3, 1, "PERMIT KING TO ASSIST IN CAPTURES (Y/N)? ", answer);
  EXPECT_EQ(answer, "Y");
  EXPECT_TRUE(echo_seen);
  EXPECT_GE(vp.clock.Now() - start, 0.3) << "the answer stays a quarter second";
  EXPECT_EQ(CellText(3, 1, 80), std::string(80, ' '));
  EXPECT_TRUE(CellsInColours(3, 1, 80, 7, 1));
  ASSERT_FALSE(vp.speaker.Log().empty());
  EXPECT_EQ(vp.speaker.Log()[0].segment.Hz, 332);
  EXPECT_NEAR(vp.speaker.Log()[0].segment.Seconds, 0.5 / 18.2, 1e-9);
}

TEST_F(Prompts, AskYesNoAtIsSilentWithSoundOff) {
  vp.terminal.Then(VT::Keys("n"));
  std::string answer;
  AskYesNoAt(GamePalette(), false, 3, 1, "PERMIT KING TO ASSIST IN CAPTURES (Y/N)? ", answer);
  EXPECT_EQ(answer, "N");
  EXPECT_TRUE(vp.speaker.Log().empty());
}

TEST_F(Prompts, ClickChoiceTakesDigitsInRangeLeftOfTheCursor) {
  Prompt("HOME (1) OR (2)? ", 6, 1);  // "1" at 7, "(" at 6, "2" at 14, cursor at 18
  sys::Screen().Locate(6, 20);
  sys::Screen().Print("1");  // right of the cursor column
  struct Case {
    int col;
    std::string answer;
  };
  const Case cases[] = {{6, ""}, {7, "1"}, {14, "2"}, {20, ""}, {1, ""}};
  for (const Case& c : cases) {
    // ClickChoice reads the last mouse position from the Mouse record, so the test sets the fields
    // directly and needs no click. Only a digit within the limits and left of the cursor column
    // counts.
    Mouse.MouseRow = 6;
    Mouse.MouseColumn = static_cast<int16_t>(c.col);
    std::string answer;
    ClickChoice(answer, 6, 18, 1, 2);
    EXPECT_EQ(answer, c.answer) << c.col;
  }
  Mouse.MouseRow = 5;
  Mouse.MouseColumn = 7;
  std::string answer = "x";
  ClickChoice(answer, 6, 18, 1, 2);
  // A miss leaves the caller's string as it was rather than emptying it.
  EXPECT_EQ(answer, "x") << "another row";
}

TEST_F(Prompts, ListNumbers) {
  // The numbers are appended to what the string holds, with commas only between them; the closing
  // bracket is left to the caller.
  std::string list = "(";
  ListNumbers(list, 1, 9);
  EXPECT_EQ(list, "(1,2,3,4,5,6,7,8,9");
  std::string single;
  ListNumbers(single, 4, 4);
  EXPECT_EQ(single, "4");
}

TEST_F(Prompts, ClearRowWritesPlainBlanks) {
  sys::Screen().Locate(2, 1);
  sys::Screen().SetColour(14, 3);
  sys::Screen().Print(std::string(80, '#'));
  ClearRow(GamePalette(), 2);
  EXPECT_EQ(CellText(2, 1, 80), std::string(80, ' '));
  EXPECT_TRUE(CellsInColours(2, 1, 80, 7, 1));
}

TEST_F(Prompts, PauseRunsItsFullTime) {
  const double start = vp.clock.Now();
  Pause(0.5);
  EXPECT_GE(vp.clock.Now() - start, 0.5);
  // The upper limit allows two clock ticks of 1 / 18.2 s, about 0.11 s in all.
  EXPECT_LT(vp.clock.Now() - start, 0.5 + 2 / 18.2);
}

TEST_F(Prompts, KeyEndsPauseAndIsConsumed) {
  vp.terminal.Then(VT::Keys("k"), 0.1);
  const double start = vp.clock.Now();
  Pause(0.5);
  EXPECT_LT(vp.clock.Now() - start, 0.2);
  EXPECT_EQ(sys::InKey(), "");
}

TEST_F(Prompts, PauseWaitsForTheMusicFirst) {
  sys::Tone(440, 18.2);  // one second
  const double start = vp.clock.Now();
  Pause(0.25);
  // The tone lasts 18.2 ticks, one second, and the pause of 0.25 s is counted from its end.
  EXPECT_GE(vp.clock.Now() - start, 1.25);
}

TEST_F(Prompts, ClickEndsPauseOnlyWhileTheMouseCursorShows) {
  vp.terminal.Then(VT::Click(10, 10), 0.1);
  double start = vp.clock.Now();
  Pause(0.5);
  EXPECT_GE(vp.clock.Now() - start, 0.5) << "hidden cursor: the click is not seen";

  vp.terminal.Then(VT::Click(10, 10), 0.1);
  MouseShow();
  start = vp.clock.Now();
  Pause(0.5);
  EXPECT_LT(vp.clock.Now() - start, 0.3);
}

TEST_F(Prompts, WaitAnyKeyDiscardsEarlierKeysAndTheKeyItGets) {
  vp.terminal.Then(VT::Keys("a"), 0.1);
  vp.terminal.Then(VT::Keys("b"), 2.0);
  sys::Idle(0.2);
  WaitAnyKey();
  // An absolute time: 12 * 3600 is noon in seconds, so the wait must last until at least 43202.
  EXPECT_GE(vp.clock.Now(), 12 * 3600.0 + 2.0);
  EXPECT_EQ(sys::InKey(), "");
}

TEST_F(Prompts, TextStateComesBack) {
  TextScreen& screen = sys::Screen();
  screen.Locate(14, 33);
  screen.SetColour(27, 5);
  const TextState kept = SaveTextState();
  screen.Locate(1, 1);
  screen.SetColour(2, 0);
  RestoreTextState(kept);
  EXPECT_EQ(screen.CursorRow(), 14);
  EXPECT_EQ(screen.CursorCol(), 33);
  EXPECT_EQ(screen.Foreground(), 27);
  EXPECT_EQ(screen.Background(), 5);
}

TEST(PromptTexts, FormatClock) {
  const std::pair<double, std::string> cases[] = {
      {0, "00:00:00"},        {3725, "01:02:05"},   {59.9, "00:00:59"}, {35999, "09:59:59"},
      {359999.5, "99:59:59"}, {360000, "99:59:59"}, {1e7, "99:59:59"},  {-3, "00:00:00"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(FormatClock(seconds), text) << seconds;
}

TEST(PromptTexts, NumberTextInRangeTextUpperLetter) {
  EXPECT_EQ(NumberText(7), "7");
  EXPECT_EQ(NumberText(7.9), "7");
  EXPECT_EQ(NumberText(120), "120");
  EXPECT_TRUE(InRangeText("1", 1, 9));
  EXPECT_TRUE(InRangeText("9", 1, 9));
  EXPECT_FALSE(InRangeText("0", 1, 9));
  // The colon is the character right after 9, and 0 the one right before 1, so both ends of the
  // range are tested.
  EXPECT_FALSE(InRangeText(":", 1, 9));
  EXPECT_FALSE(InRangeText("", 1, 9));
  EXPECT_FALSE(InRangeText(ExtendedKey(SCAN_F1), 1, 9));
  EXPECT_FALSE(InRangeText("\xE9", 1, 9)) << "bytes above 127 compare as unsigned";
  EXPECT_FALSE(InRangeText("3", 1, 2));
  EXPECT_EQ(UpperLetter("q"), "Q");
  EXPECT_EQ(UpperLetter("Q"), "Q");
  EXPECT_EQ(UpperLetter("!"), "!");
}

TEST(PromptTexts, AttributeHalves) {
  // The top bit of the attribute is blinking and counts as 16 in the foreground: 0xCF gives 15 +
  // 16 = 31, and the background keeps only three bits, 0xC & 7 = 4.
  EXPECT_EQ(AttrFg(0xCF), 31);
  EXPECT_EQ(AttrBg(0xCF), 4);
  EXPECT_EQ(AttrFg(0x1E), 14);
  EXPECT_EQ(AttrBg(0x1E), 1);
}

}  // namespace
}  // namespace velmoran
