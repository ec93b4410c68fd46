/*
 * Tests the text form of a saved game, from the global Game to text and back, and the file
 * VELMORAN.TMP that carries it. PutGameInProgress fills Game, WriteSavedGameText turns it into
 * lines ending in CR LF, and ReadSavedGameText puts such text back into the same global. Because
 * both directions share Game, a round trip has to copy and reset it before reading. The file tests
 * look directly into the in-memory files of the virtual platform.
 */
#include "shell/saved_game.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "platform/virtual/virtual_platform.h"
#include "shell/program_state.h"
#include "support/virtual_fixture.h"

namespace velmoran {
namespace {

// The opening position, set here so the file tests stand on their own.
void PutOpeningPosition() {
  Position& b = Game.GameBoard;
  b = Position{};
  for (auto [r, c] : {std::pair{3, 5}, {4, 5}, {6, 5}, {7, 5}, {5, 3}, {5, 4}, {5, 6}, {5, 7}}) {
    b[r][c] = WHITE_MAN;
  }
  b[5][5] = WHITE_KING;
  for (auto [r, c] : {std::pair{1, 4},
                      {1, 5},
                      {1, 6},
                      {2, 5},
                      {9, 4},
                      {9, 5},
                      {9, 6},
                      {8, 5},
                      {4, 1},
                      {5, 1},
                      {6, 1},
                      {5, 2},
                      {4, 9},
                      {5, 9},
                      {6, 9},
                      {5, 8}}) {
    b[r][c] = BLACK_MAN;
  }
  // Row 0 holds totals instead of squares, and they must agree with the pieces above: eight men
  // and the king make 9, and the black list has 16 entries.
  b[0][WHITE_COUNT] = 9;
  b[0][BLACK_COUNT] = 16;
}

// A game in its middle with every saved variable away from its default.
void PutGameInProgress() {
  PutOpeningPosition();
  GameState& g = Game;
  // The king leaves 5,5 for 3,6 and the man on 5,6 is gone, so the white total falls from 9 to 8
  // and the king square in row 0 becomes 3,6.
  g.GameBoard[5][5] = EMPTY;
  g.GameBoard[5][6] = EMPTY;
  g.GameBoard[3][6] = WHITE_KING;
  g.GameBoard[0][WHITE_COUNT] = 8;
  g.GameBoard[0][KING_ROW] = 3;
  g.GameBoard[0][KING_COL] = 6;
  g.FirstSide = 1;
  g.SideToMove = 2;
  g.KingAssists = true;
  g.GameTime = 412;
  g.SideTime = {0, 250, 162};
  g.MoveNumber = 34;
  g.RoundNumber = 17;
  g.HistorySlot() = 7;
  // Odd slots get 1 and even slots 0, so neighbours differ and a history read back one slot off
  // would show.
  for (int slot = 1; slot <= 10; ++slot) g.History[slot][0][0] = static_cast<int16_t>(slot % 2);
  g.SideScore = {0, -120, 45};
  g.DrawCountdown = true;
  g.DrawCountdownSide = 2;
  g.DrawDeadline = 27;
  g.DrawPieceCounts = {0, 8, 15};
}

// Splits at each CR LF and drops the pair. After the loop start stands just past the last CR LF,
// so it equals the text size only when no unfinished line follows; empty text gives no lines and
// passes.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
  return lines;
}

// The saved text with line `n` (from 1) replaced.
std::string WithLine(const std::string& text, int n, const std::string& line) {
  std::vector<std::string> lines = Lines(text);
  lines.at(n - 1) = line;
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

class SavedGame : public testing::OnVirtualPlatform {};

// Board row r is at index 4 + r, so row 5 is lines[9]. Its first number is column 0, then black
// men appear as 1, white men as -1 and the king as -100.
TEST_F(SavedGame, BoardRowFiveOfTheOpeningIsWrittenAsShown) {
  PutOpeningPosition();
  const std::vector<std::string> lines = Lines(WriteSavedGameText());
  ASSERT_EQ(lines.size(), 27u);
  EXPECT_EQ(lines[9] + "\r\n", " 0  1  1 -1 -1 -100 -1 -1  1  1 \r\n");
  EXPECT_EQ(lines[4], " 0  9  16  0  0  0  0  0  0  0 ");
}

// The 27 lines are 4 of settings and counters, 10 board rows (0 to 9), the current history slot,
// one line for each of 10 history slots, the side scores and the draw countdown.
TEST_F(SavedGame, LinesFollowTheLayout) {
  PutGameInProgress();
  const std::vector<std::string> lines = Lines(WriteSavedGameText());
  ASSERT_EQ(lines.size(), 27u);
  EXPECT_EQ(lines[0], " 1             5             5             0             0 ");
  EXPECT_EQ(lines[1], " 412           250           162 ");
  // A flag is written as -1 for true: here KingAssists, and DrawCountdown at the start of the last
  // line.
  EXPECT_EQ(lines[2], " 2             1            -1 ");
  EXPECT_EQ(lines[3], " 9             9             34            17 ");
  EXPECT_EQ(lines[14], " 7 ");
  EXPECT_EQ(lines[15], " 1 ");
  EXPECT_EQ(lines[16], " 0 ");
  EXPECT_EQ(lines[25], "-120  45 ");
  EXPECT_EQ(lines[26], "-1             2             27            8             15 ");
}

TEST_F(SavedGame, WhatIsWrittenReadsBackTheSameGame) {
  PutGameInProgress();
  const GameState saved = Game;
  const std::string text = WriteSavedGameText();
  ResetProgramState();
  const SavedGameRead read = ReadSavedGameText(text);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(Game.GameBoard, saved.GameBoard);
  EXPECT_EQ(Game.SideToMove, 2);
  EXPECT_EQ(Game.FirstSide, 1);
  EXPECT_TRUE(Game.KingAssists);
  EXPECT_EQ(Game.GameTime, 412);
  EXPECT_EQ(Game.SideTime, saved.SideTime);
  EXPECT_EQ(Game.MoveNumber, 34);
  EXPECT_EQ(Game.RoundNumber, 17);
  EXPECT_EQ(Game.HistorySlot(), 7);
  for (int slot = 1; slot <= 10; ++slot) EXPECT_EQ(Game.History[slot][0][0], slot % 2);
  EXPECT_EQ(Game.SideScore, saved.SideScore);
  EXPECT_TRUE(Game.DrawCountdown);
  EXPECT_EQ(Game.DrawCountdownSide, 2);
  EXPECT_EQ(Game.DrawDeadline, 27);
  EXPECT_EQ(Game.DrawPieceCounts, saved.DrawPieceCounts);
  // Writing once more compares the whole text, which also covers written values that have no check
  // of their own.
  EXPECT_EQ(WriteSavedGameText(), text);
}

// Numbers that parse but make no sense are replaced and the read still succeeds: times of -5 and
// -1 become 0 while 3 stays, sides 7 and 9 become 1, and move 0 and round -3 become 1.
TEST_F(SavedGame, OutOfRangeSidesCountersAndClocksAreMended) {
  PutGameInProgress();
  std::string text = WriteSavedGameText();
  text = WithLine(text, 2, "-5 -1 3");
  text = WithLine(text, 3, " 7 9 0");
  text = WithLine(text, 4, " 9 9 0 -3");
  ASSERT_TRUE(ReadSavedGameText(text).ok);
  EXPECT_EQ(Game.SideToMove, 1);
  EXPECT_EQ(Game.FirstSide, 1);
  EXPECT_EQ(Game.MoveNumber, 1);
  EXPECT_EQ(Game.RoundNumber, 1);
  EXPECT_EQ(Game.GameTime, 0);
  EXPECT_EQ(Game.SideTime[Side::WHITE], 0);
  EXPECT_EQ(Game.SideTime[Side::BLACK], 3);
}

TEST_F(SavedGame, ACapturedKingOrAKingOnTheEdgeIsARealGame) {
  PutGameInProgress();
  Game.GameBoard[3][6] = EMPTY;
  Game.GameBoard[0][KING_ROW] = 0;
  Game.GameBoard[0][KING_COL] = 0;
  EXPECT_TRUE(ReadSavedGameText(WriteSavedGameText()).ok);
  PutGameInProgress();
  Game.GameBoard[3][6] = EMPTY;
  Game.GameBoard[1][9] = WHITE_KING;
  EXPECT_TRUE(ReadSavedGameText(WriteSavedGameText()).ok);
}

TEST_F(SavedGame, DamagedFilesAreRefusedNamingTheLine) {
  PutGameInProgress();
  const std::string good = WriteSavedGameText();
  struct Case {
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"", "line 1: the file ends too early"},
      {good.substr(0, good.find("\r\n") + 2), "line 2: the file ends too early"},
      {WithLine(good, 4, " 10 9 1 1"), "line 4: board rows 10 not in 1..9"},
      {WithLine(good, 4, " 9 0 1 1"), "line 4: board columns 0 not in 1..9"},
      {WithLine(good, 4, " 9 9 1 40000"), "line 4: 40000 does not fit a 16-bit integer"},
      {WithLine(good, 8, " 0 0 0 0 0 5 0 0 0 0"), "line 8: unknown cell code 5 in board row 3"},
      {WithLine(good, 5, " 0 8 16 50 6 0 0 0 0 0"), "line 5: king square 50,6 off the board"},
      {WithLine(good, 15, " 11"), "line 15: history slot 11 not in 0..10"},
      {WithLine(good, 15, "-1"), "line 15: history slot -1 not in 0..10"},
      {WithLine(good, 12, " 0 0 X 0 0 0 0 0 0 0"), "line 12: \"X\" is not a number"},
  };
  for (const Case& c : cases) {
    const SavedGameRead read = ReadSavedGameText(c.text);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error, c.error);
  }
}

TEST_F(SavedGame, SquaresOutsideASmallerBoardAreNotCellCodes) {
  PutGameInProgress();
  Game.Rows = 7;
  Game.Cols = 7;
  Game.GameBoard[8][8] = 1234;  // not a square of a 7 x 7 board
  EXPECT_TRUE(ReadSavedGameText(WriteSavedGameText()).ok);
}

TEST_F(SavedGame, NumbersMayBeSpreadOverLinesAndCommas) {
  PutGameInProgress();
  std::string text = WriteSavedGameText();
  std::string spread;
  // Padding turns into runs of commas with only line breaks between them, and these must not count
  // as zeros or the board would shift.
  for (char c : text) spread += (c == ' ') ? std::string(",\n") : std::string(1, c);
  const GameState saved = Game;
  ResetProgramState();
  ASSERT_TRUE(ReadSavedGameText(spread).ok);
  EXPECT_EQ(Game.GameBoard, saved.GameBoard);
}

TEST_F(SavedGame, LoadResumesOnlyAWholeFile) {
  LoadSavedGame();
  EXPECT_FALSE(Game.Resumed);

  PutGameInProgress();
  const std::string text = WriteSavedGameText();
  vp.files.files["VELMORAN.TMP"] = text.substr(0, text.size() / 2);
  LoadSavedGame();
  EXPECT_FALSE(Game.Resumed);
  EXPECT_TRUE(vp.files.files.count("VELMORAN.TMP")) << "a damaged file stays until a game ends";

  vp.files.files["VELMORAN.TMP"] = text;
  LoadSavedGame();
  EXPECT_TRUE(Game.Resumed);
}

TEST_F(SavedGame, SaveWritesTheFileAndDeleteRemovesIt) {
  PutGameInProgress();
  SaveGame();
  ASSERT_TRUE(vp.files.files.count("VELMORAN.TMP"));
  EXPECT_EQ(vp.files.files["VELMORAN.TMP"], WriteSavedGameText());
  DeleteSavedGame();
  EXPECT_FALSE(vp.files.files.count("VELMORAN.TMP"));
  DeleteSavedGame();  // no file: nothing happens
}

TEST_F(SavedGame, AFailedWriteLeavesTheOldFile) {
  vp.files.files["VELMORAN.TMP"] = "old";
  vp.files.read_only = true;
  PutGameInProgress();
  SaveGame();
  DeleteSavedGame();
  EXPECT_EQ(vp.files.files["VELMORAN.TMP"], "old");
}

TEST_F(SavedGame, BinaryAndHugeFilesNeverResume) {
  std::string binary;
  // 37 is odd, so each run of 256 steps yields every byte value once, starting 0, 37, 74; 4096
  // bytes hold 16 such runs.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>(i * 37 % 256);
  vp.files.files["VELMORAN.TMP"] = binary;
  LoadSavedGame();
  EXPECT_FALSE(Game.Resumed);
  // Three MiB of the digit 7 without a separator: one number of 3145728 digits.
  vp.files.files["VELMORAN.TMP"] = std::string(3 << 20, '7');
  LoadSavedGame();
  EXPECT_FALSE(Game.Resumed);
}

}  // namespace
}  // namespace velmoran
