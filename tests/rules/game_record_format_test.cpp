// The record format the game and the tool share: the set-up tag's position, several games
// in one text, the numbering of a game that starts with BLACK to move, and a record's
// moves played back into a move log.
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "rules/game_record.h"
#include "play/game_position.h"
#include "rules/position_notation.h"
#include "rules/recorded_moves.h"
#include "play/working_levels.h"
#include "shell/program_state.h"

namespace velmoran {
namespace {

// Exercises the text form of positions and games in both directions. A set-up string lists the
// rows from the top down, with digits for runs of empty squares, then the side to move and the
// round. Whole records are written and read around such a set-up, and the moves of a record are
// replayed into a log that knows sides, rounds and captures, from which a record can be made
// again. The replay tests reset the program state and set the game's size first.
constexpr const char* INITIAL = "3BBB3/4B4/4W4/B3W3B/BBWWKWWBB/B3W3B/4W4/4B4/3BBB3 w 1";

TEST(SetUpNotation, WritesTheInitialPositionRowNineFirstAndReadsItBack) {
  ResetProgramState();
  NewGamePosition();
  RecordStart start;
  start.board = Game.GameBoard;
  EXPECT_EQ(WriteSetUp(start), INITIAL);
  const auto read = ReadSetUp(INITIAL);
  ASSERT_TRUE(read);
  // Row 0 is left out because it is the header: NewGamePosition leaves its king cells at 0, while
  // reading a set-up fills them in.
  for (int r = 1; r <= 9; ++r)
    for (int c = 1; c <= 9; ++c) EXPECT_EQ(read->board[r][c], Game.GameBoard[r][c]) << r << c;
  // The king counts as one of WHITE's pieces: eight men and the king make 9.
  EXPECT_EQ(read->board[0][WHITE_COUNT], 9);
  EXPECT_EQ(read->board[0][BLACK_COUNT], 16);
  EXPECT_EQ(read->board[0][KING_ROW], 5);
  EXPECT_EQ(read->board[0][KING_COL], 5);
}

TEST(SetUpNotation, KeepsSmallBoardsBlockedSquaresTheSideAndTheRound) {
  // The first group is the top row, so X lands on row 2, column 1 and K on row 1, column 1. Both
  // groups add up to three columns.
  const auto read = ReadSetUp("Xk1/K2 b 40");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->rows, 2);
  EXPECT_EQ(read->cols, 3);
  EXPECT_EQ(read->side, Side::BLACK);
  EXPECT_EQ(read->round, 40);
  EXPECT_EQ(read->board[2][1], BLOCKED);
  EXPECT_EQ(read->board[2][2], BLACK_KING);
  EXPECT_EQ(read->board[1][1], WHITE_KING);
  EXPECT_EQ(WriteSetUp(*read), "Xk1/K2 b 40");
}

TEST(SetUpNotation, RefusesWhatIsNotAPosition) {
  // Among the refusals are a missing round, rounds outside 1 to 32767, rows of unequal width
  // (9/8), ten columns (91 is nine and one), ten rows, an unknown letter, trailing text and a
  // doubled space.
  for (const char* text :
       {"", "9 w", "9 w 0", "9 w 32768", "9 x 1", "9/8 w 1", "91 w 1", "9/9/9/9/9/9/9/9/9/9 w 1",
        "4Q4 w 1", "9 w 1x", "0 w 1", " w 1", "9  w 1"}) {
    EXPECT_FALSE(ReadSetUp(text)) << text;
  }
}

TEST(GameRecordFormat, AGameFromASetUpNumbersFromItsRoundAndSide) {
  GameRecord record;
  record.SetTag("KingAssists", "off");
  record.SetTag(SETUP_TAG, "3BBB3/4B4/4W4/B3W3B/BBWWKWWBB/B3W3B/4W4/4B4/3BBB3 b 12");
  record.moves = {{1, 1, 4, 2, 4}, {1, 3, 5, 3, 8}, {1, 2, 4, 2, 3}};
  const std::string text = WriteGameRecord(record);
  // BLACK's opening move stands alone behind "12...", and the round number rises before WHITE's
  // move, so the next pair is numbered 13.
  EXPECT_NE(text.find("\n\n12... d1-d2\n13. e3-h3 d2-c2\n"), std::string::npos) << text;
  const GameRecordRead read = ReadGameRecord(text);
  ASSERT_TRUE(read.ok) << read.error;
  EXPECT_EQ(read.record.moves, record.moves);
  EXPECT_EQ(read.record.SetUp()->round, 12);
}

TEST(GameRecordFormat, ManyGamesOneAfterAnother) {
  const std::string text =
      "[Event \"a\"]\n\n1. e3-h3 e2-f2\n\n"
      "[Event \"b\"]\n[Result \"DRAW\"]\n\n"  // no moves
      "[Event \"c\"]\n1. e3-h3\n";
  const GameRecordsRead read = ReadGameRecords(text);
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_EQ(read.records.size(), 3u);
  EXPECT_EQ(read.records[0].moves.size(), 2u);
  EXPECT_EQ(read.records[1].Tag("Result"), "DRAW");
  EXPECT_TRUE(read.records[1].moves.empty());
  EXPECT_EQ(read.records[2].moves.size(), 1u);
  EXPECT_TRUE(ReadGameRecords("\n\n  \n").ok);
  EXPECT_TRUE(ReadGameRecords("").records.empty());

  const GameRecordRead one = ReadGameRecord(text);
  EXPECT_FALSE(one.ok);
  EXPECT_EQ(one.error, "line 5: a second game begins here");
  const GameRecordsRead bad = ReadGameRecords(text + "\n[KingAssists \"yes\"]\n");
  EXPECT_FALSE(bad.ok);
  EXPECT_NE(bad.error.find("the game from line 11: KingAssists must be"), std::string::npos)
      << bad.error;
}

TEST(RecordedMoves, PlayBackIntoAMoveLogWithCapturesAndRounds) {
  ResetProgramState();
  Game.Rows = Game.Cols = 9;
  NewGamePosition();
  // WHITE e3-h3, BLACK d1-d2, WHITE e4-e3.
  GameRecord record;
  record.moves = {{1, 3, 5, 3, 8}, {1, 1, 4, 2, 4}, {1, 4, 5, 3, 5}};
  const auto replayed = MoveLogFromRecord(record, Side::WHITE, GameRules());
  ASSERT_TRUE(replayed);
  const MoveLog& log = replayed->log;
  EXPECT_FALSE(log.from_setup);
  ASSERT_EQ(log.moves.size(), 3u);
  EXPECT_EQ(log.moves[0].side, Side::WHITE);
  EXPECT_EQ(log.moves[1].side, Side::BLACK);
  EXPECT_EQ(log.moves[1].round, 1);
  EXPECT_EQ(log.moves[2].round, 2);
  EXPECT_EQ(replayed->side_to_move, Side::BLACK);
  // The first move emptied e3, so the third can put the man from e4 there.
  EXPECT_EQ(replayed->end[3][5], WHITE_MAN);
  EXPECT_EQ(replayed->end[4][5], EMPTY);

  GameRecord back;
  PutMoveLogInRecord(log, 9, 9, back);
  EXPECT_EQ(back.moves, record.moves);
  EXPECT_FALSE(back.SetUp());

  // The way from e3 to a3 is clear, so the side is all that is wrong with this move. The whole
  // record is refused, not cut short before it.
  record.moves.push_back({1, 3, 5, 3, 1});  // WHITE's man on BLACK's turn
  EXPECT_FALSE(MoveLogFromRecord(record, Side::WHITE, GameRules()));
}

TEST(RecordedMoves, ACaptureIsLoggedWithTheSquareItTook) {
  ResetProgramState();
  Game.Rows = Game.Cols = 9;
  NewGamePosition();
  // BLACK to move in round 3: c6-c4 takes WHITE's man on d4 against BLACK's e4.
  GameRecord record;
  record.SetTag(SETUP_TAG, "9/9/9/2B6/9/3WB4/9/1K7/9 b 3");
  // The man from c6 stops on c4, which leaves d4 between c4 and e4. The king's move from b2 to c2
  // then takes nothing.
  record.moves = {{1, 6, 3, 4, 3}, {1, 2, 2, 2, 3}};
  const auto replayed = MoveLogFromRecord(record, Side::WHITE, GameRules());
  ASSERT_TRUE(replayed);
  const MoveLog& log = replayed->log;
  EXPECT_TRUE(log.from_setup);
  // The set-up's side wins over the WHITE handed to MoveLogFromRecord.
  EXPECT_EQ(log.start_side, Side::BLACK);
  EXPECT_EQ(log.start_round, 3);
  EXPECT_TRUE(log.moves[0].Captured());
  EXPECT_EQ(log.moves[0].captured_row, 4);
  EXPECT_EQ(log.moves[0].captured_col, 4);
  EXPECT_EQ(log.moves[0].captured_code, WHITE_MAN);
  // BLACK moved in round 3, and a round ends with BLACK's move, so WHITE's reply belongs to round
  // 4.
  EXPECT_EQ(log.moves[1].round, 4);
  EXPECT_FALSE(log.moves[1].Captured());
  EXPECT_EQ(replayed->end[4][4], EMPTY);

  GameRecord back;
  PutMoveLogInRecord(log, 9, 9, back);
  // The tag holds the position the log started from, with the captured man still on d4, so the
  // moves can be replayed from it.
  EXPECT_EQ(back.Tag(SETUP_TAG), "9/9/9/2B6/9/3WB4/9/1K7/9 b 3");
  // A set-up of another size than the game's does not fit it.
  record.SetTag(SETUP_TAG, "K2/3 w 1");
  EXPECT_FALSE(MoveLogFromRecord(record, Side::WHITE, GameRules()));
}

}  // namespace
}  // namespace velmoran
