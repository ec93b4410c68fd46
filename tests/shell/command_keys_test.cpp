/*
 * Runs the in-game commands against a virtual terminal and checks what they leave in Game, on the
 * screen and in the speaker. Some tests call a handler directly; others queue keys in the
 * terminal's script first, because the call under test then waits for input and takes them from
 * there. The fixtures build on one another: a drawn frame, then a 9 by 9 board or a patterned area
 * under the quit window. A recurring rule is that a command may interrupt a waiting prompt, so
 * cursor and colours must come back as they were.
 */
#include "shell/command_keys.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/game_state.h"
#include "core/random_source.h"
#include "dialogs/mouse.h"
#include "display/board_display.h"
#include "platform/key_codes.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "play/game_board_drawing.h"
#include "play/game_position.h"
#include "shell/palette.h"
#include "shell/program_state.h"
#include "shell/quit_dialog.h"
#include "shell/settings_file.h"
#include "shell/status_rows.h"
#include "support/virtual_fixture.h"

namespace velmoran {
namespace {

using VT = VirtualTerminal;

class CommandKeys : public testing::OnVirtualPlatform {
 protected:
  // The base set-up comes first, since settings are loaded and the frame is drawn through the
  // platform. The frame comes last, when palette and settings are in place.
  void SetUp() override {
    OnVirtualPlatform::SetUp();
    SeedRandom(11);
    InitPalette();
    LoadSettings();
    DrawFrame();
  }
  // Screen columns count from 1 but the string from 0, so Row(25).substr(45, 15) is columns 46 to
  // 60.
  std::string Row(int row) const { return sys::Screen().RowText(row); }
};

// Light grey (7) is the empty squares' colour: men in it would not stand out from them.
TEST_F(CommandKeys, PlayerColoursCycleSkippingTheOtherSideAndTheEmptySquaresColour) {
  struct Case {
    int white, black;
    bool white_key;
    int expected;
  };
  // From WHITE 6 with BLACK 2, the key passes 7 (the empty squares), wraps to 2, finds it taken by
  // BLACK and stops at 3.
  const Case cases[] = {
      {3, 4, true, 5},  {7, 2, true, 3},  {6, 7, true, 2},  {2, 7, false, 3},
      {4, 5, false, 6}, {3, 7, false, 2}, {1, 4, true, 2},  {6, 4, true, 2},
      {6, 2, true, 3},  {5, 6, false, 2}, {2, 6, false, 3},
  };
  for (const Case& c : cases) {
    Game.WhiteColour = static_cast<int16_t>(c.white);
    Game.BlackColour = static_cast<int16_t>(c.black);
    // The expected colours run from 2 to 6, so a tie colour of 1 never collides with one.
    Game.TieColour = 1;
    c.white_key ? NextWhiteColour() : NextBlackColour();
    EXPECT_EQ(c.white_key ? Game.WhiteColour : Game.BlackColour, c.expected)
        << c.white << " " << c.black;
  }
}

TEST_F(CommandKeys, TheTieColourJumpsToAFreeColourWhenItCollides) {
  // WHITE goes from 2 to 3, which the tie colour holds, so the tie colour has to move. The three
  // colours are set again in each round to repeat the collision, and only the limits are checked:
  // from 2 to 7, and neither side's colour.
  for (int i = 0; i < 50; ++i) {
    Game.WhiteColour = 2;
    Game.BlackColour = 4;
    Game.TieColour = 3;
    NextWhiteColour();
    EXPECT_EQ(Game.WhiteColour, 3);
    EXPECT_NE(Game.TieColour, 3);
    EXPECT_NE(Game.TieColour, 4);
    EXPECT_GE(Game.TieColour, 2);
    EXPECT_LE(Game.TieColour, 7);
  }
}

TEST_F(CommandKeys, ColourKeysRedrawTheSampleTalliesAndLabelsAndKeepTheCursor) {
  TextScreen& s = sys::Screen();
  // A cursor position and colours unlike the command's own drawing, as an interrupted prompt might
  // have left them.
  s.Locate(6, 51);
  s.SetColour(14, 1);
  NextWhiteColourCommand();
  // 3 would go to 4, but that is BLACK's colour, so it becomes 5.
  EXPECT_EQ(Game.WhiteColour, 5);
  EXPECT_EQ(s.AttrAt(24, 48), MakeAttr(5, 1));
  EXPECT_EQ(s.AttrAt(24, 20), MakeAttr(5, 1)) << "WHITE's tally";
  EXPECT_EQ(s.AttrAt(24, 55), MakeAttr(5, 1)) << "WHITE's player label";
  EXPECT_EQ(s.CursorRow(), 6);
  EXPECT_EQ(s.CursorCol(), 51);
  EXPECT_EQ(s.Foreground(), 14);
  EXPECT_EQ(sys::CommandKeyState(CommandKey::F6), sys::KeyState::Enabled);
}

TEST_F(CommandKeys, ColourAndBorderKeysDoNothingVisibleOnMonochrome) {
  // The colour mode has to be set before the palette, settings and frame are made again, or they
  // would still be those of a colour screen.
  ResetProgramState();
  Game.ColourMode = false;
  InitPalette();
  LoadSettings();
  DrawFrame();
  // A copy, not a reference: the live screen would only be compared with itself.
  const TextScreen before = sys::Screen();
  NextWhiteColourCommand();
  NextBlackColourCommand();
  NextBorderColour();
  EXPECT_EQ(Game.WhiteColour, 7);
  EXPECT_EQ(Game.BorderColour, 0);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), before.RowText(row));
}

TEST_F(CommandKeys, LevelStaysWithinOneToNine) {
  Game.Level = 1;
  LevelDown();
  EXPECT_EQ(Game.Level, 1);
  EXPECT_EQ(Row(25).substr(45, 15), "F7/F8=LEVEL (1)");
  Game.Level = 9;
  LevelUp();
  EXPECT_EQ(Game.Level, 9);
  LevelDown();
  EXPECT_EQ(Game.Level, 8);
  EXPECT_EQ(Row(25).substr(45, 15), "F7/F8=LEVEL (8)");
}

TEST_F(CommandKeys, ThinkTimeMovesByTenthsBetweenOneTenthAndNineNine) {
  // Twelve presses run into the lower limit. The limits are compared exactly, so they must be the
  // floats 0.1 and 9.9 themselves and not a sum of tenths, while the 0.2 between them may carry a
  // rounding error.
  for (int i = 0; i < 12; ++i) LessThinkTime();
  EXPECT_EQ(Game.MinThinkTime, 0.1f);
  EXPECT_EQ(Row(23).substr(76, 3), "0.1");
  MoreThinkTime();
  EXPECT_NEAR(Game.MinThinkTime, 0.2f, 1e-6);
  // From 0.2 it takes 97 steps to reach 9.9, so 120 presses also test that the time stays there.
  for (int i = 0; i < 120; ++i) MoreThinkTime();
  EXPECT_EQ(Game.MinThinkTime, 9.9f);
  EXPECT_EQ(Row(23).substr(76, 3), "9.9");
}

TEST_F(CommandKeys, BorderCyclesThroughEightColours) {
  // The border may take 0, 1 and 7, which the men's colours skip. It wraps from 7 to 0, and the
  // eighth press ends at 1, where the cycle began.
  for (int expected : {2, 3, 4, 5, 6, 7, 0, 1}) {
    NextBorderColour();
    EXPECT_EQ(Game.BorderColour, expected);
    EXPECT_EQ(sys::Screen().Border(), expected);
  }
  // Setting the border must not disturb the colours that text is written in.
  EXPECT_EQ(sys::Screen().Foreground(), 7);
  EXPECT_EQ(sys::Screen().Background(), 1);
}

TEST_F(CommandKeys, SoundAndPlayerKeysSwitchAndRelabel) {
  SoundCommand();
  EXPECT_FALSE(Game.SoundOn);
  // The label names what the next press will do, not the present state. "MUTE " has a trailing
  // blank to wipe the last letter of "SOUND".
  EXPECT_EQ(Row(25).substr(8, 8), "F2=SOUND");
  SoundCommand();
  EXPECT_EQ(Row(25).substr(8, 8), "F2=MUTE ");
  SwitchWhitePlayer();
  SwitchBlackPlayer();
  // Type 1 is the keyboard (KBD) and type 2 the computer (CMP), so the two sides have changed
  // places.
  EXPECT_EQ(Game.PlayerType[Side::WHITE], 2);
  EXPECT_EQ(Game.PlayerType[Side::BLACK], 1);
  EXPECT_EQ(Row(24).substr(54, 25), "F3:WHITE=CMP F4:BLACK=KBD");
}

TEST_F(CommandKeys, HandlersThatDrawKeepTheWaitingPromptsCursorAndColours) {
  for (void (*handler)() :
       {SoundCommand, LevelUp, LevelDown, MoreThinkTime, LessThinkTime, NextBlackColourCommand}) {
    TextScreen& s = sys::Screen();
    s.Locate(22, 40);
    s.SetColour(12, 1);
    handler();
    EXPECT_EQ(s.CursorRow(), 22);
    EXPECT_EQ(s.CursorCol(), 40);
    EXPECT_EQ(s.Foreground(), 12);
    EXPECT_EQ(s.Background(), 1);
  }
}

TEST_F(CommandKeys, InstalledKeysStartDisabledAndRunTheirCommandsOnceEnabled) {
  // Installing only attaches the commands. Until the keys are enabled as a second step, they stay
  // off.
  InstallCommandKeys();
  for (int key = 1; key <= COMMAND_KEYS; ++key) {
    EXPECT_EQ(sys::CommandKeyState(CommandKeyOf(key)), sys::KeyState::Disabled);
  }
  EXPECT_FALSE(sys::ClockEventEnabled());
  sys::SetAllCommandKeys(sys::KeyState::Enabled);
  // The handlers run inside WaitKey while it waits, so the level and think time have already
  // changed when "k" is returned.
  vp.terminal.Then({VT::Key(FunctionKey(8)), VT::Key(ExtendedKey(SCAN_UP)),
                    VT::Key(ExtendedKey(SCAN_LEFT)), VT::Key("k")});
  EXPECT_EQ(sys::WaitKey(), "k") << "the cursor keys never reach the input";
  EXPECT_EQ(Game.Level, 2);
  EXPECT_NEAR(Game.MinThinkTime, 1.1f, 1e-6);
}

// A game's board on the screen while the colour keys are pressed.
class ColourKeysOverTheBoard : public CommandKeys {
 protected:
  void SetUp() override {
    CommandKeys::SetUp();
    // The size must be set before the position is made, and the position before it is drawn.
    Game.Rows = Game.Cols = 9;
    NewGamePosition();
    DrawGameBoard();
  }
  // The foreground of the picture of displayed square (d, c), one per cell.
  std::array<int, 3> PictureColours(int d, int c) const {
    std::array<int, 3> fg{};
    // Square (3, 5) is read from row 8, columns 50 to 52.
    for (int i = 0; i < 3; ++i) {
      fg[static_cast<size_t>(i)] = AttrFg(sys::Screen().AttrAt(2 * d + 2, 5 * c + 25 + i));
    }
    return fg;
  }
  static std::array<int, 3> All(int colour) { return {colour, colour, colour}; }
};

TEST_F(ColourKeysOverTheBoard, TheMenTakeTheirNewColourAtOnce) {
  ASSERT_EQ(PictureColours(3, 5), All(3)) << "a WHITE man in cyan";
  NextWhiteColourCommand();  // cyan past red to magenta
  EXPECT_EQ(PictureColours(3, 5), All(5));
  EXPECT_EQ(PictureColours(5, 5), All(5)) << "the king";
  EXPECT_EQ(PictureColours(1, 4), All(4)) << "BLACK's men keep theirs";
  EXPECT_EQ(PictureColours(2, 2), All(7)) << "an empty square keeps its blocks";
  EXPECT_EQ(AttrFg(sys::Screen().AttrAt(4, 27)), 5) << "WHITE's piece count";
  // The skip goes by WHITE's new colour: 5 was free before the first key but is taken now, so 4
  // goes on to 6.
  NextBlackColourCommand();  // red past magenta to brown
  EXPECT_EQ(PictureColours(1, 4), All(6));
  EXPECT_EQ(PictureColours(3, 5), All(5));
  EXPECT_EQ(AttrFg(sys::Screen().AttrAt(20, 27)), 6) << "BLACK's piece count";
}

TEST_F(ColourKeysOverTheBoard, AColourChangedWhileTheInstructionsAreOpenReachesTheBoard) {
  vp.files.files["VELMORAN.DOC"] = "ONE PAGE\r\n";
  sys::SetAllCommandKeys(sys::KeyState::Enabled);
  InstallCommandKeys();
  // Installing leaves the keys disabled, so they are enabled after it; otherwise F6 would not run
  // while the page is open.
  sys::SetAllCommandKeys(sys::KeyState::Enabled);
  // F6 arrives while the instructions cover the board, then Esc closes them. The board that comes
  // back must show colour 5, not the picture as it was when the page opened.
  vp.terminal.WhenText("INSTRUCTIONS", {VT::Key(FunctionKey(6)), VT::Key("\x1b")}, 0.2);
  HelpCommand();
  EXPECT_EQ(Game.WhiteColour, 5);
  EXPECT_EQ(PictureColours(3, 5), All(5));
  EXPECT_EQ(PictureColours(1, 4), All(4));
}

// Fills rows 10 to 14, columns 30 to 50 with a pattern. The window takes rows 11 to 13, columns 35
// to 45, so the margin also shows any drawing outside it.
class QuitDialog : public CommandKeys {
 protected:
  void SetUp() override {
    CommandKeys::SetUp();
    // A pattern under the window, to see it come back.
    for (int row = 10; row <= 14; ++row) {
      // The letter changes with the column and the attribute with both row and column, so a
      // shifted restore is noticed. Cell (10, 30) gets 'e' and 160 + 14 = 174.
      for (int col = 30; col <= 50; ++col) {
        sys::Screen().PutCell(row, col, static_cast<uint8_t>('a' + col % 26),
                              static_cast<uint8_t>(row * 16 + col % 16));
      }
    }
    before = sys::Screen();
    Game.ClockRunning = true;  // a game runs: a yes only asks for the quit
  }
  void Answer(const std::string& key) {
    // The answer is queued before the dialog starts, because RunQuitDialog does not return until
    // it has a key.
    vp.terminal.WhenText("QUIT?  ", {VT::Key(key)});
    RunQuitDialog();
  }
  void ExpectWindowRestored() {
    for (int row = 10; row <= 14; ++row) {
      for (int col = 30; col <= 50; ++col) {
        ASSERT_EQ(sys::Screen().CellAt(row, col), before.CellAt(row, col)) << row << "," << col;
      }
    }
  }
  TextScreen before;
};

TEST_F(QuitDialog, TheWindowIsShadedRedWithABlinkingQuestion) {
  // The checks sit inside the trigger because they need the open window, which is gone once
  // RunQuitDialog returns. The trigger holds back the "n" until the question is on the screen.
  vp.terminal.When(
      [](const TextScreen& s) {
        if (s.RowText(12).find("QUIT?") == std::string::npos) return false;
        EXPECT_EQ(s.CellAt(11, 35), (ScreenCell{177, MakeAttr(15, 4)}));
        EXPECT_EQ(s.CellAt(13, 45), (ScreenCell{177, MakeAttr(15, 4)}));
        EXPECT_EQ(s.RowText(12).substr(34, 11), "\xb1\xb1QUIT?  \xb1\xb1");
        // 31 is bright white, 15, plus 16 for blinking.
        EXPECT_EQ(s.AttrAt(12, 37), MakeAttr(31, 4));
        return true;
      },
      {VT::Key("n")});
  RunQuitDialog();
  ExpectWindowRestored();
  EXPECT_EQ(vp.speaker.Frequencies(), std::vector<double>{2000});
}

TEST_F(QuitDialog, YesIsYQOrEscapeInEitherCase) {
  for (const std::string key : {"y", "Y", "q", "Q", "\x1b"}) {
    // A yes leaves the request set, so it is cleared for the next key to prove itself.
    Game.QuitRequested = false;
    Answer(key);
    EXPECT_TRUE(Game.QuitRequested) << key;
    ExpectWindowRestored();
    EXPECT_EQ(Row(1).substr(76, 4), "QUIT");
    EXPECT_EQ(sys::Screen().AttrAt(1, 77), MakeAttr(7 + 8 + 16, 1));
  }
}

TEST_F(QuitDialog, EveryOtherKeyIsNo) {
  // Enter counts as no, so a stray press cannot end a game. F3 is just another key here, as this
  // test installs no command for it.
  for (const std::string& key : std::vector<std::string>{"\r", "n", "x", " ", FunctionKey(3)}) {
    Answer(key);
    EXPECT_FALSE(Game.QuitRequested) << key;
    ExpectWindowRestored();
  }
}

// F3 and F4 leave the cursor after their label on row 24; the answer still goes inside
// the window, which then takes it away with itself.
TEST_F(QuitDialog, TheAnswerStaysInTheWindowAfterAPlayerSwitch) {
  InstallCommandKeys();
  sys::SetCommandKey(CommandKey::F3, sys::KeyState::Enabled);
  // The 25 characters of the labels end at column 79, so F3 leaves the cursor at column 80. An
  // answer echoed at the cursor would change this cell.
  const ScreenCell after_labels = sys::Screen().CellAt(24, 80);
  vp.terminal.WhenText("QUIT?  ", {VT::Key(FunctionKey(3)), VT::Key("n")});
  RunQuitDialog();
  EXPECT_EQ(Game.PlayerType[Side::WHITE], 2);
  EXPECT_EQ(Row(24).substr(54, 25), "F3:WHITE=CMP F4:BLACK=CMP");
  EXPECT_EQ(sys::Screen().CellAt(24, 80), after_labels);
  ExpectWindowRestored();
}

TEST_F(QuitDialog, CtrlDAnswersNoAndStepsTheSearchDisplay) {
  // The display mode starts at 0 and wraps after 2, so the fourth answer gives 1 again.
  for (int expected : {1, 2, 0, 1}) {
    Answer(std::string(1, KEY_CTRL_D));
    EXPECT_EQ(Game.SearchDisplayMode, expected);
    EXPECT_EQ(Mouse.ReadingsShown, expected != 0) << "the mouse shows its readings with it";
    EXPECT_FALSE(Game.QuitRequested);
  }
}

TEST_F(QuitDialog, QuitCommandKeepsTheCursorAndColoursOfTheInterruptedPrompt) {
  TextScreen& s = sys::Screen();
  s.Locate(22, 40);
  s.SetColour(11, 1);
  vp.terminal.WhenText("QUIT?  ", {VT::Key("n")});
  QuitCommand();
  EXPECT_EQ(s.CursorRow(), 22);
  EXPECT_EQ(s.CursorCol(), 40);
  EXPECT_EQ(s.Foreground(), 11);
  // The dialog alone sounds 2000, so the 1900 before it comes from QuitCommand.
  EXPECT_EQ(vp.speaker.Frequencies(), (std::vector<double>{1900, 2000}));
}

}  // namespace
}  // namespace velmoran
