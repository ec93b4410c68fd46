/*
 * Runs the instructions viewer on a virtual platform, where VELMORAN.DOC is a string in memory,
 * keys come from a script and tones are logged. The fixture paints a screen and keeps a copy; a
 * test then puts in the text, queues its keys and calls Run, in that order, because the viewer
 * returns only when it has closed. What a page looked like must be caught by the script while the
 * window is up, since closing puts the old screen back. The remaining tests check the shipped text
 * against the window's size and the rules of play, and the saved-block format of the text window
 * by itself.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/random_source.h"
#include "display/screen_map.h"
#include "help/instructions_viewer.h"
#include "help/text_window.h"
#include "platform/key_codes.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "play/game_board_view.h"
#include "play/working_levels.h"
#include "play/game_position.h"
#include "shell/palette.h"
#include "shell/program_state.h"
#include "support/virtual_fixture.h"

namespace velmoran {
namespace {

using VT = VirtualTerminal;

std::string NumberedLines(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += "LINE " + std::to_string(i) + "\r\n";
  return text;
}

// Fills up to the 80 columns that RowText returns. The text must not exceed 80 characters, as the
// unsigned subtraction would wrap round to a huge count.
std::string Padded(const std::string& s) {
  return s + std::string(80 - s.size(), ' ');
}

class InstructionsViewer : public testing::OnVirtualPlatform {
 protected:
  void SetUp() override {
    OnVirtualPlatform::SetUp();
    SeedRandom(7);
    InitPalette();
    // Something to put back: every cell different from its neighbours.
    TextScreen& s = sys::Screen();
    // The letter moves on by 1 per column and 7 per row, the attribute by 5 and 13: (1,1) holds I,
    // (1,2) J and (2,1) P. A block put back one cell out of place therefore shows.
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        s.PutCell(row, col, static_cast<uint8_t>('A' + (row * 7 + col) % 26),
                  static_cast<uint8_t>((row * 13 + col * 5) % 256));
      }
    }
    s.Locate(9, 33);
    s.SetColour(6, 2);
    // A copy by value, taken last, so nothing the viewer draws later can reach it.
    before = sys::Screen();
  }

  // Records rows 2..21 whenever the page shown changes, then presses the keys.
  void Press(const std::vector<std::string>& keys) {
    // One script step per key. Its condition always holds and serves to note the top and bottom
    // text rows before the key is given, so `pages` ends with one entry per key: four keys, four
    // entries.
    for (const std::string& key : keys) {
      vp.terminal.When(
          [this](const TextScreen& s) {
            pages.push_back({s.RowText(2), s.RowText(21)});
            return true;
          },
          {VT::Key(key)});
    }
  }

  // Starts at 0 so that the -1 expected afterwards must come from the call. The colour and sound
  // settings are read here, so a test changes them before Run.
  void Run() {
    int16_t flag = 0;
    ShowInstructions({Game.ColourMode, Game.SoundOn}, flag);
    EXPECT_EQ(flag, -1);
  }

  // Compares character and attribute of all 2000 cells; the ASSERT stops at the first difference
  // instead of reporting each one.
  void ExpectRestored() {
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        ASSERT_EQ(sys::Screen().CellAt(row, col), before.CellAt(row, col)) << row << "," << col;
      }
    }
  }

  std::vector<double> Tones() const { return vp.speaker.Frequencies(); }

  TextScreen before;
  std::vector<std::pair<std::string, std::string>> pages;  // rows 2 and 21 of each page
};

TEST_F(InstructionsViewer, TwentyFiveLinesMakeTwoPagesThenTheFirstAgain) {
  vp.files.files["VELMORAN.DOC"] = NumberedLines(25);
  // The space, a plain letter and PgDn all turn the page; Esc closes.
  Press({" ", "x", ExtendedKey(SCAN_PGDN), "\x1b"});
  Run();
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[0].first, Padded("LINE 1"));
  EXPECT_EQ(pages[0].second, Padded("LINE 20"));
  EXPECT_EQ(pages[1].first, Padded("LINE 21"));
  EXPECT_EQ(pages[1].second, std::string(80, ' '));
  EXPECT_EQ(pages[2].first, Padded("LINE 1"));
  EXPECT_EQ(pages[3].first, Padded("LINE 21"));
  // Opening, page, page (then the reopening), page, closing.
  EXPECT_EQ(Tones(), (std::vector<double>{2000, 55, 55, 2000, 55, 2000}));
  ExpectRestored();
}

// The exact fit: twenty lines must not bring up an empty second page. The space gives 55 for the
// turn and 2000 for the reopening, between the opening and closing tones.
TEST_F(InstructionsViewer, TwentyLinesAreOnePageThatWrapsToItself) {
  vp.files.files["VELMORAN.DOC"] = NumberedLines(20);
  Press({" ", "\x1b"});
  Run();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0], pages[1]);
  EXPECT_EQ(pages[1].second, Padded("LINE 20"));
  EXPECT_EQ(Tones(), (std::vector<double>{2000, 55, 2000, 2000}));
  ExpectRestored();
}

TEST_F(InstructionsViewer, WindowHasItsBarsAndPageColours) {
  // The second line is 20 characters too long. It must be cut at column 80, and row 4 staying
  // blank shows that the rest does not wrap.
  vp.files.files["VELMORAN.DOC"] = "A LINE\r\n" + std::string(100, 'W') + "\r\n";
  vp.terminal.When(
      [&](const TextScreen& s) {
        const std::string blocks(34, '\xdb');
        EXPECT_EQ(s.RowText(1), blocks + "INSTRUCTIONS" + blocks);
        EXPECT_EQ(s.RowText(22), std::string(22, '\xdb') + "HIT SPACE BAR TO SCROLL, ESC TO EXIT" +
                                     std::string(22, '\xdb'));
        EXPECT_EQ(s.AttrAt(1, 1), MakeAttr(13, 1));
        EXPECT_EQ(s.AttrAt(22, 80), MakeAttr(13, 1));
        EXPECT_EQ(s.RowText(3), std::string(80, 'W'));
        // The background is drawn by chance, so any of 2 to 5 will do, but the far corner must
        // then have the same one.
        const int bg = AttrBg(s.AttrAt(2, 1));
        EXPECT_GE(bg, 2);
        EXPECT_LE(bg, 5);
        EXPECT_EQ(s.AttrAt(21, 80), MakeAttr(15, bg));
        EXPECT_EQ(s.RowText(4), std::string(80, ' '));
        return true;
      },
      {VT::Key("\x1b")});
  Run();
  ExpectRestored();
}

TEST_F(InstructionsViewer, MonochromeIsBlackOnWhiteWithWhiteOnBlackBars) {
  Game.ColourMode = false;
  vp.files.files["VELMORAN.DOC"] = NumberedLines(3);
  vp.terminal.When(
      [&](const TextScreen& s) {
        EXPECT_EQ(s.AttrAt(2, 1), MakeAttr(0, 7));
        EXPECT_EQ(s.AttrAt(1, 1), MakeAttr(15, 0));
        return true;
      },
      {VT::Key("\x1b")});
  Run();
  ExpectRestored();
}

TEST_F(InstructionsViewer, EveryCallDrawsAPageBackgroundFromGreenToMagenta) {
  vp.files.files["VELMORAN.DOC"] = NumberedLines(3);
  std::set<int> seen;
  for (int call = 0; call < 40; ++call) {
    // A new platform for each call, with its own script and screen. The random source is seeded in
    // SetUp and not here, so the draws go on from call to call.
    VirtualPlatform fresh;
    fresh.files.files = vp.files.files;
    fresh.Install();
    fresh.terminal.When(
        [&](const TextScreen& s) {
          seen.insert(AttrBg(s.AttrAt(5, 1)));
          return true;
        },
        {VT::Key("\x1b")});
    Run();
  }
  // Equality asks for both: no colour outside the four, and each of them seen within the 40 calls.
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
}

// No key is queued: the viewer must come back without waiting for one. The single tone sets this
// case apart from an empty file, which sounds two.
TEST_F(InstructionsViewer, AMissingFileClosesAtOnceWithTheClosingToneOnly) {
  Run();
  EXPECT_EQ(vp.terminal.Waits(), 0u);
  EXPECT_EQ(Tones(), std::vector<double>{2000});
  ExpectRestored();
}

TEST_F(InstructionsViewer, AnEmptyFileSoundsOpeningAndClosingAndRestores) {
  vp.files.files["VELMORAN.DOC"] = "";
  Run();
  EXPECT_EQ(Tones(), (std::vector<double>{2000, 2000}));
  ExpectRestored();
}

TEST_F(InstructionsViewer, WithoutALocalFileTheInstalledCopyIsRead) {
  vp.files.installed["VELMORAN.DOC"] = "INSTALLED\r\n";
  Press({"\x1b"});
  Run();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].first, Padded("INSTALLED"));
}

TEST_F(InstructionsViewer, KeysTypedBeforeThePageIsShownAreDiscarded) {
  vp.files.files["VELMORAN.DOC"] = NumberedLines(25);
  // Both arrive together: the space turns the page, the flush swallows the Esc.
  vp.terminal.WhenText("LINE 1 ", {VT::Key(" "), VT::Key("\x1b")}, 0.1, 0);
  vp.terminal.StopWhenText("LINE 21");
  EXPECT_THROW(Run(), ScriptFinished);
}

TEST_F(InstructionsViewer, NoSoundWithSoundOff) {
  Game.SoundOn = false;
  vp.files.files["VELMORAN.DOC"] = NumberedLines(25);
  Press({" ", "\x1b"});
  Run();
  EXPECT_TRUE(Tones().empty());
}

TEST(ShippedInstructions, EveryLineFitsTheWindowAndEndsInCrLf) {
  std::ifstream in(VELMORAN_SOURCE_DOC, std::ios::binary);
  ASSERT_TRUE(in) << VELMORAN_SOURCE_DOC;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int lines = 0;
  size_t start = 0;
  // `start` moves past each CR LF, so it equals the text's size at the end only if nothing follows
  // the last one. A lone CR or LF stays inside its line and fails the character check.
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    const std::string line = text.substr(start, end - start);
    EXPECT_LE(line.size(), 80u) << line;
    for (char c : line) EXPECT_TRUE(c >= ' ' && c <= '~') << line;
    ++lines;
  }
  EXPECT_EQ(start, text.size()) << "the last line ends in CR LF too";
  EXPECT_GT(lines, 20) << "more than one page";
  for (const char* topic : {"F1", "F5", "LEVELS", "VELMORAN.SET", "VELMORAN.SCR", "VELMORAN.TMP"}) {
    EXPECT_NE(text.find(topic), std::string::npos) << topic;
  }
}

std::string ShippedText() {
  std::ifstream in(VELMORAN_SOURCE_DOC, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The pages are laid out for the window: every page starts with a heading or the text
// goes on from a page before only where it was written so.
TEST(ShippedInstructions, EveryPageOfTwentyLinesStartsWithAHeading) {
  const std::string text = ShippedText();
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  ASSERT_FALSE(lines.empty());
  for (size_t first = 0; first < lines.size(); first += 20) {
    const std::string& heading = lines[first];
    ASSERT_FALSE(heading.empty()) << "page " << first / 20 + 1;
    EXPECT_NE(heading[0], ' ') << "page " << first / 20 + 1 << ": " << heading;
  }
}

// The example of the move entry can be typed in the opening position, whichever edge is
// WHITE's, and its echo is the one the text shows.
TEST(ShippedInstructions, TheExampleMoveIsLegalInTheOpeningPosition) {
  const std::string text = ShippedText();
  const size_t at = text.find("typing ");
  ASSERT_NE(at, std::string::npos);
  // The four characters after "typing " are the move: 3531, say, would have to be echoed as
  // 3,5-3,1. They are checked to be 1 to 9 before they serve as board indices.
  const std::string digits = text.substr(at + 7, 4);
  for (char c : digits) ASSERT_TRUE(c >= '1' && c <= '9') << digits;
  const std::string echo = {digits[0], ',', digits[1], '-', digits[2], ',', digits[3]};
  EXPECT_NE(text.find("shows " + echo), std::string::npos) << echo;
  for (const bool bottom : {false, true}) {
    ResetProgramState();
    Game.Rows = Game.Cols = 9;
    Game.WhiteHomeAtBottom = bottom;
    NewGamePosition();
    Game.SideToMove = WHITE;
    LoadGamePosition();
    CopyLevelDown(1);
    // The typed rows are those the player sees, so they go through DisplayRow to index the board,
    // while columns are used as typed. This lets the same digits hold for both home edges.
    const auto row = [](char d) { return DisplayRow(GameBoardView(), d - '0'); };
    const int fr = row(digits[0]);
    const int fc = digits[1] - '0';
    const int tr = row(digits[2]);
    const int tc = digits[3] - '0';
    EXPECT_EQ(Game.GameBoard[fr][fc], WHITE_MAN) << "WHITE's man, as the text says";
    EXPECT_TRUE(IsLegalMove(1, WHITE, fr, fc, tr, tc)) << digits << " home at bottom " << bottom;
  }
}

TEST(TextWindow, SavedBlockHoldsSizesThenCharacterAndAttributePairs) {
  VirtualPlatform vp;
  vp.Install();
  sys::Screen().PutCell(3, 4, 'x', 0x1e);
  std::string buffer;
  SaveRect(3, 4, 4, 6, buffer);
  // Two size bytes, then two bytes for each of 2 rows by 3 columns: 14 in all. The sizes are kept
  // less one, width first: 6 - 4 = 2, then 4 - 3 = 1.
  ASSERT_EQ(buffer.size(), 2u + 2 * 3 * 2);
  EXPECT_EQ(buffer[0], 2);
  EXPECT_EQ(buffer[1], 1);
  EXPECT_EQ(buffer[2], 'x');
  EXPECT_EQ(static_cast<uint8_t>(buffer[3]), 0x1e);
  sys::Screen().Clear();
  RestoreRect(10, 20, buffer);
  EXPECT_EQ(sys::Screen().CellAt(10, 20), (ScreenCell{'x', 0x1e}));
  RestoreRect(25, 80, buffer);  // hanging off the screen: the rest is left alone
  // A single byte is too short even for the two sizes; the call must cope with it and leave the
  // corner cell as it was.
  RestoreRect(1, 1, std::string("\x05"));
  EXPECT_EQ(sys::Screen().CellAt(25, 80), (ScreenCell{'x', 0x1e}));
}

TEST(TextWindow, WindowOfTwentyTwoRowsIsKeptIn3524Bytes) {
  VirtualPlatform vp;
  vp.Install();
  std::string buffer;
  OpenTextWindow(1, 1, 22, 80, 15, 3, buffer);
  // The contents come to 2 + 3520 = 3522 bytes, while the room reserved must be at least 3524.
  EXPECT_EQ(buffer.size(), 2u + 2 * 80 * 22);
  EXPECT_GE(buffer.capacity(), 3524u);
  EXPECT_EQ(sys::Screen().CellAt(22, 80), (ScreenCell{' ', MakeAttr(15, 3)}));
  EXPECT_EQ(sys::Screen().CellAt(23, 1), (ScreenCell{}));
  CloseTextWindow(1, 1, buffer);
  EXPECT_EQ(sys::Screen().CellAt(22, 80), (ScreenCell{}));
}

}  // namespace
}  // namespace velmoran
