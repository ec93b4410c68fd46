/*
 * Tests how LoadSettings and SaveSettings carry player types, thinking time, level and colours
 * between Game and the two lines of VELMORAN.SET. The first line holds the White and Black player
 * types, MinThinkTime and Level, the second the White, Black and tie colours and ReservedColour.
 * The fixture sets ColourMode before InitPalette and starts each test in colour; the monochrome
 * test starts again before it loads.
 */
#include "shell/settings_file.h"

#include <gtest/gtest.h>

#include <string>

#include "core/game_state.h"
#include "platform/virtual/virtual_platform.h"
#include "shell/palette.h"
#include "support/virtual_fixture.h"

namespace velmoran {
namespace {

class SettingsFile : public testing::OnVirtualPlatform {
 protected:
  void SetUp() override {
    OnVirtualPlatform::SetUp();
    Start(true);
  }
  void Start(bool colour) {
    Game.ColourMode = colour;
    InitPalette();
  }
  void Load(const std::string& text) {
    vp.files.files["VELMORAN.SET"] = text;
    LoadSettings();
  }
};

TEST_F(SettingsFile, DefaultsAfterAFirstGameAtLevelOneAreTheNinetyFourBytes) {
  LoadSettings();
  EXPECT_EQ(Game.Level, 1);
  SaveSettings();
  const std::string expected =
      " 1             2             1             1 \r\n"
      " 3             4             2             0 \r\n";
  // Each line is 47 bytes: three columns of 14, then 3 for the last number with its spaces and 2
  // for CR LF.
  EXPECT_EQ(expected.size(), 94u);
  EXPECT_EQ(vp.files.files["VELMORAN.SET"], expected);
}

TEST_F(SettingsFile, NoFileGivesTheDefaults) {
  LoadSettings();
  EXPECT_EQ(Game.PlayerType[Side::WHITE], 1);
  EXPECT_EQ(Game.PlayerType[Side::BLACK], 2);
  EXPECT_EQ(Game.MinThinkTime, 1.0f);
  EXPECT_EQ(Game.Level, 1);
  EXPECT_EQ(Game.WhiteColour, 3);
  EXPECT_EQ(Game.BlackColour, 4);
  EXPECT_EQ(Game.TieColour, 2);
  EXPECT_EQ(Game.BackgroundColour, 1);
  EXPECT_EQ(Game.BorderColour, 1);
}

TEST_F(SettingsFile, ValuesOutsideTheirRangesAreBroughtBack) {
  struct Case {
    const char* text;
    float think;
    int level;
  };
  // Thinking time is held to 0.1 to 9.9 and the level to 1 to 9: 25 and 12 become 9.9 and 9, .05
  // and -7 become 0.1 and 1.
  const Case cases[] = {
      {"2,1,0,0\r\n", 0.1f, 1},
      {"2,1,25,12\r\n", 9.9f, 9},
      {"2,1,.05,-7\r\n", 0.1f, 1},
      {"2,1,4.5,6\r\n", 4.5f, 6},
  };
  for (const Case& c : cases) {
    Load(c.text);
    EXPECT_EQ(Game.PlayerType[Side::WHITE], 2) << c.text;
    EXPECT_EQ(Game.PlayerType[Side::BLACK], 1) << c.text;
    EXPECT_EQ(Game.MinThinkTime, c.think) << c.text;
    EXPECT_EQ(Game.Level, c.level) << c.text;
  }
}

TEST_F(SettingsFile, ColoursOutsideOneToSevenTakeTheirDefaults) {
  Load(" 1 2 1 3\r\n 0 8 5 9\r\n");
  EXPECT_EQ(Game.WhiteColour, 3);
  EXPECT_EQ(Game.BlackColour, 4);
  EXPECT_EQ(Game.TieColour, 5);
  // The fourth number is kept as read; the range 1 to 7 does not apply to it.
  EXPECT_EQ(Game.ReservedColour, 9);
}

TEST_F(SettingsFile, AMonochromeDisplayUsesWhiteWhateverTheFileSays) {
  Start(false);
  Load(" 1 2 1 3\r\n 5 6 2 0\r\n");
  EXPECT_EQ(Game.WhiteColour, 7);
  EXPECT_EQ(Game.BlackColour, 7);
  EXPECT_EQ(Game.TieColour, 7);
  EXPECT_EQ(Game.BackgroundColour, 0);
  SaveSettings();
  // Offset 47 is where the second line starts. The colours in force replace the file's 5, 6 and 2.
  EXPECT_EQ(vp.files.files["VELMORAN.SET"].substr(47),
            " 7             7             7             0 \r\n");
}

TEST_F(SettingsFile, PlayerTypesOtherThanOneOrTwoKeepTheDefaults) {
  // A bad player type is passed over, not treated as damage, so the 2 and 3 after it are still
  // read.
  Load(" 0 7 2 3\r\n");
  EXPECT_EQ(Game.PlayerType[Side::WHITE], 1);
  EXPECT_EQ(Game.PlayerType[Side::BLACK], 2);
  EXPECT_EQ(Game.MinThinkTime, 2.0f);
  EXPECT_EQ(Game.Level, 3);
}

TEST_F(SettingsFile, AMissingSecondLineKeepsTheFirstAndTheDefaultColours) {
  Load(" 2 2 3.5 7\r\n");
  EXPECT_EQ(Game.PlayerType[Side::WHITE], 2);
  EXPECT_EQ(Game.MinThinkTime, 3.5f);
  EXPECT_EQ(Game.Level, 7);
  EXPECT_EQ(Game.WhiteColour, 3);
  EXPECT_EQ(Game.TieColour, 2);
}

TEST_F(SettingsFile, DamageStopsReadingAndKeepsWhatCameBefore) {
  struct Case {
    std::string text;
    int white_type;
    float think;
    int level;
    int white_colour;
  };
  // 1E40 is too large for a float and 99999 for 16 bits; each ends the reading, so the good
  // numbers after it are not taken. Two MiB of x after two good lines cost nothing already read.
  const Case cases[] = {
      {"", 1, 1.0f, 1, 3},
      {" 2 1 2.5 4\r\n 6 HELLO 2 0\r\n", 2, 2.5f, 4, 6},
      {" 2 1 1E40 4\r\n 6 5 2 0\r\n", 2, 1.0f, 1, 3},
      {" 2 1 2.5 99999\r\n 6 5 2 0\r\n", 2, 2.5f, 1, 3},
      {std::string("\x00\x01\xfe\xff garbage", 12), 1, 1.0f, 1, 3},
      {" 2 1 2.5 4\r\n 6 5 2 0\r\n" + std::string(2 << 20, 'x'), 2, 2.5f, 4, 6},
  };
  // Load does not reset Game, yet the third case expects 1.0 after the second left 2.5, so
  // LoadSettings has to begin from the defaults.
  for (const Case& c : cases) {
    Load(c.text);
    EXPECT_EQ(Game.PlayerType[Side::WHITE], c.white_type);
    EXPECT_EQ(Game.MinThinkTime, c.think);
    EXPECT_EQ(Game.Level, c.level);
    EXPECT_EQ(Game.WhiteColour, c.white_colour);
  }
}

TEST_F(SettingsFile, TheReservedFieldSurvivesALoadAndASave) {
  const std::string text =
      " 2             2             .5            9 \r\n"
      " 5             6             7            -12 \r\n";
  Load(text);
  SaveSettings();
  EXPECT_EQ(vp.files.files["VELMORAN.SET"], text);
}

TEST_F(SettingsFile, AReadOnlyDiskKeepsTheOldFile) {
  vp.files.files["VELMORAN.SET"] = "old";
  vp.files.read_only = true;
  LoadSettings();
  SaveSettings();
  EXPECT_EQ(vp.files.files["VELMORAN.SET"], "old");
  // Now the load itself fails, which must give the defaults as a missing file does.
  vp.files.unreadable = true;
  LoadSettings();
  EXPECT_EQ(Game.PlayerType[Side::BLACK], 2);
}

}  // namespace
}  // namespace velmoran
