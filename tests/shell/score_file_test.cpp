/*
 * Tests the counts of ties, White wins and Black wins: how they are saved to and loaded from
 * VELMORAN.SCR, raised by CountResult and shown on row 24. The order ties, White, Black holds in
 * Game.Tally, in the file and on the screen. The tests set the counts, run one of these steps and
 * then look at the in-memory file, the screen or Game.Tally.
 */
#include "shell/score_file.h"

#include <gtest/gtest.h>

#include <string>

#include "core/game_state.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "shell/palette.h"
#include "support/virtual_fixture.h"

namespace velmoran {
namespace {

class ScoreFile : public testing::OnVirtualPlatform {
 protected:
  void SetUp() override {
    OnVirtualPlatform::SetUp();
    InitPalette();
  }
  void Load(const std::string& text) {
    // Zeroed first, so that a count the file does not supply shows as 0 instead of one left from
    // the last load.
    Game.Tally = {0, 0, 0};
    vp.files.files["VELMORAN.SCR"] = text;
    LoadScores();
  }
};

TEST_F(ScoreFile, TiesTwoWhiteFiveBlackTenAreTheThirtyFourBytes) {
  Game.Tally = {2, 5, 10};
  SaveScores();
  EXPECT_EQ(vp.files.files["VELMORAN.SCR"], " 2             5             10 \r\n");
  // The first two numbers fill 14 characters each with their spaces, so 14 + 14 + 4 for the last +
  // 2 for CR LF makes 34.
  EXPECT_EQ(vp.files.files["VELMORAN.SCR"].size(), 34u);
}

TEST_F(ScoreFile, ReadsWhateverSeparatesTheNumbers) {
  const std::string texts[] = {" 2             5             10 \r\n", "2\r\n5\r\n10\r\n", "2,5,10",
                               "  2 , 5 ,10"};
  for (const std::string& text : texts) {
    Load(text);
    EXPECT_EQ(Game.Tally.Ties(), 2) << text;
    EXPECT_EQ(Game.Tally[Side::WHITE], 5) << text;
    EXPECT_EQ(Game.Tally[Side::BLACK], 10) << text;
  }
}

TEST_F(ScoreFile, CountsReadBeforeDamageAreKept) {
  struct Case {
    std::string text;
    int ties, white, black;
  };
  // Reading stops at the first bad value, so the 9 after x is not taken, and 70000 does not fit 16
  // bits. The last text needs its length given because it contains a zero byte.
  const Case cases[] = {
      {" 4 7\r\n", 4, 7, 0},
      {" 4 x 9\r\n", 4, 0, 0},
      {"", 0, 0, 0},
      {" 4 7 70000\r\n", 4, 7, 0},
      {std::string("\x7f\x00\x01", 3), 0, 0, 0},
  };
  for (const Case& c : cases) {
    Load(c.text);
    EXPECT_EQ(Game.Tally.Ties(), c.ties);
    EXPECT_EQ(Game.Tally[Side::WHITE], c.white);
    EXPECT_EQ(Game.Tally[Side::BLACK], c.black);
  }
  Game.Tally = {1, 2, 3};
  vp.files.files.clear();
  LoadScores();
  EXPECT_EQ(Game.Tally[Side::BLACK], 3) << "no file: the counts keep their values";
}

TEST_F(ScoreFile, TheTallyLineIsFortyThreeCharactersInItsColours) {
  Game.Tally = {2, 5, 10};
  Game.BackgroundColour = 1;
  ShowTallies();
  const TextScreen& s = sys::Screen();
  EXPECT_EQ(s.RowText(24).substr(0, 44), "MATCHES: TIE:     2  WHITE:   5  BLACK:  10 ");
  // AttrAt counts columns from 1 while the row text counts from 0, so the T of TIE at offset 9 is
  // column 10.
  EXPECT_EQ(s.AttrAt(24, 1), MakeAttr(5, 1));
  EXPECT_EQ(s.AttrAt(24, 10), MakeAttr(Game.TieColour, 1));
  EXPECT_EQ(s.AttrAt(24, 20), MakeAttr(Game.WhiteColour, 1));
  EXPECT_EQ(s.AttrAt(24, 32), MakeAttr(Game.BlackColour, 1));
  EXPECT_EQ(s.Foreground(), 7);
}

TEST_F(ScoreFile, AResultIsCountedAndACountStopsAt32767) {
  Game.Winner = 1;
  CountResult();
  EXPECT_EQ(Game.Tally[Side::WHITE], 1);
  Game.Winner = -1;
  CountResult();
  EXPECT_EQ(Game.Tally.Ties(), 1);
  Game.Tally[Side::BLACK] = 32767;
  Game.Winner = 2;
  CountResult();
  EXPECT_EQ(Game.Tally[Side::BLACK], 32767);
  SaveScores();
  Load(vp.files.files["VELMORAN.SCR"]);
  EXPECT_EQ(Game.Tally[Side::BLACK], 32767);
}

TEST_F(ScoreFile, AWideCountIsShownInFullAfterAPercentSign) {
  Game.Tally = {0, 12345, 0};
  // The White field has four places; a wider number is not cut but printed whole with % in front.
  ShowTallies();
  EXPECT_NE(sys::Screen().RowText(24).find("WHITE:%12345"), std::string::npos);
}

TEST_F(ScoreFile, AFailedWriteKeepsTheOldFileAndTheCounts) {
  vp.files.files["VELMORAN.SCR"] = " 1 1 1 \r\n";
  vp.files.read_only = true;
  Game.Tally = {3, 3, 3};
  SaveScores();
  EXPECT_EQ(vp.files.files["VELMORAN.SCR"], " 1 1 1 \r\n");
  EXPECT_EQ(Game.Tally.Ties(), 3);
}

}  // namespace
}  // namespace velmoran
