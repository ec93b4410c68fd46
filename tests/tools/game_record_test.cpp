// Game records: written and read back, and played through the game's rules.
#include "tools/engine/game_record.h"

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "shell/program_state.h"
#include "tools/engine/game_session.h"

namespace velmoran {
namespace {

// Checks game records as text and as play: a written record is read back, faulty texts must give a
// fitting error, and a record's moves are run through the rules on the global Game. A move lists
// row and column of its start, then of its end, after a first field, so {1, 3, 5, 3, 8} is written
// e3-h3.
TEST(GameRecord, WrittenRecordsReadBackTheSame) {
  GameRecord record;
  record.SetTag("White", "level 2");
  record.SetTag("KingAssists", "on");
  record.SetTag("Note", "say \"hi\"\nthere");
  record.moves = {{1, 3, 5, 3, 8}, {1, 1, 4, 2, 4}, {1, 3, 8, 2, 8}};
  const std::string text = WriteGameRecord(record);
  // Two moves share a number, so the third stands alone after "2.".
  EXPECT_NE(text.find("\n\n1. e3-h3 d1-d2\n2. h3-h2\n"), std::string::npos) << text;
  const GameRecordRead read = ReadGameRecord(text);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.record.moves, record.moves);
  EXPECT_EQ(read.record.Tag("White"), "level 2");
  EXPECT_TRUE(read.record.KingAssists());
  // Quotes and line breaks do not survive writing: double quotes become single ones and the
  // newline a blank.
  EXPECT_EQ(read.record.Tag("Note"), "say 'hi' there");
  EXPECT_TRUE(LooksLikeGameRecord("\n  [Event \"x\"]"));
  EXPECT_FALSE(LooksLikeGameRecord(" 1  5  5  0  0 \r\n"));
}

TEST(GameRecord, FaultsNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"1. e3-h3\n", "no header"},
      {"[White level]\n\n1. e3-h3\n", "line 1: not a tag"},
      {"[Note \"a\tb\"]\n\n", "line 1: not a tag"},
      {"[KingAssists \"maybe\"]\n\n", "KingAssists must be"},
      {"[KingAssists \"off\"]\n\n1. e3-h3 d1-d\n", "line 3: \"d1-d\" is not a move"},
  };
  for (const Case& c : cases) {
    const GameRecordRead read = ReadGameRecord(c.text);
    EXPECT_FALSE(read.ok) << c.text;
    EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
  }
}

TEST(GameRecord, PlayingStopsAtTheFirstIllegalMoveOrAfterTheEnd) {
  ResetProgramState();
  GameRecord record;
  record.SetTag("KingAssists", "off");
  // WHITE e3-h3, BLACK d1-d2, WHITE e4-e3.
  record.moves = {{1, 3, 5, 3, 8}, {1, 1, 4, 2, 4}, {1, 4, 5, 3, 5}};
  int played = 0;
  std::string error;
  EXPECT_TRUE(PlayRecordedGame(record, played, error)) << error;
  EXPECT_EQ(played, 3);
  EXPECT_EQ(Game.SideToMove, BLACK);
  record.moves.push_back({1, 3, 5, 3, 1});  // WHITE's man again, on BLACK's turn
  // The same record is played again from its first move, and three moves count once more, so each
  // call starts from a new game and not from the board the last one left.
  EXPECT_FALSE(PlayRecordedGame(record, played, error));
  EXPECT_EQ(played, 3);
  // The fourth move is BLACK's half of round 2, which the dots after the number show.
  EXPECT_EQ(error, "move 2... e3-a3 is not legal");
}

}  // namespace
}  // namespace velmoran
