// Every game that ends is appended whole to VELMORAN.REC; a quit game keeps its moves
// beside the saved game, so that the record of the resumed game is whole; a records file
// that cannot take a record is left as it was, the game plays on and the player is told.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "core/game_state.h"
#include "platform/files.h"
#include "rules/game_record.h"
#include "play/game_position.h"
#include "shell/program_state.h"
#include "shell/record_file.h"
#include "shell/saved_game.h"
#include "support/saved_positions.h"
#include "support/whole_program.h"
#include "tools/engine/game_record.h"

namespace velmoran {
namespace {

using testing::ShowsAnywhere;
using VT = VirtualTerminal;

constexpr const char* RECORDS = "VELMORAN.REC";
constexpr const char* SAVED = "VELMORAN.TMP";
constexpr const char* MOVES = "VELMORAN.MOV";
constexpr const char* BOTH_COMPUTERS = " 2             2             1             1 \r\n";

// A game recorded before, by the tool.
const std::string EARLIER =
    "[Event \"velmoran-engine match\"]\n[KingAssists \"off\"]\n[Result \"DRAW\"]\n\n"
    "1. e3-h3 e2-f2\n";

struct Piece {
  int row, col;
  int16_t code;
};

// A saved game on a board walled up with blocked squares except for `open` and the
// pieces, so that every side has only the moves a test wants.
struct BlockedBoardGame {
  std::vector<Piece> pieces;
  std::vector<std::pair<int, int>> open;
  int side = WHITE;
  bool countdown = false;  // a declined draw whose deadline has come (WHITE declined)

  std::string Saved() const {
    ResetProgramState();
    GameState& g = Game;
    NewGamePosition();
    for (int r = 1; r <= 9; ++r)
      for (int c = 1; c <= 9; ++c) g.GameBoard[r][c] = BLOCKED;
    for (const auto& [r, c] : open) g.GameBoard[r][c] = EMPTY;
    for (const Piece& p : pieces) g.GameBoard[p.row][p.col] = p.code;
    CountPieces();
    for (const Piece& p : pieces) {
      if (p.code == WHITE_KING) {
        g.GameBoard[0][KING_ROW] = static_cast<int16_t>(p.row);
        g.GameBoard[0][KING_COL] = static_cast<int16_t>(p.col);
      }
    }
    g.SideToMove = static_cast<int16_t>(side);
    g.MoveNumber = side == WHITE ? 21 : 22;
    g.RoundNumber = 11;
    g.GameTime = 300;
    if (countdown) {
      g.DrawCountdown = true;
      g.DrawCountdownSide = WHITE;
      g.DrawDeadline = 11;
    }
    const std::string text = WriteSavedGameText();
    ResetProgramState();
    return text;
  }
};

// WHITE's man on b2 and BLACK's on b8 can only step to the side and back; the king is
// walled in on the throne.
BlockedBoardGame ShuttleGame(bool countdown = false) {
  return {{{5, 5, WHITE_KING}, {2, 2, WHITE_MAN}, {8, 2, BLACK_MAN}},
          {{2, 3}, {8, 3}},
          WHITE,
          countdown};
}

// BLACK to move: its man on h5 captures the king on the throne by going to f5.
BlockedBoardGame KingCaptureGame() {
  return {{{5, 5, WHITE_KING},
           {4, 5, BLACK_MAN},
           {6, 5, BLACK_MAN},
           {5, 4, BLACK_MAN},
           {5, 8, BLACK_MAN}},
          {{5, 6}, {5, 7}},
          BLACK};
}

GameRecordsRead RecordsIn(const std::string& text) {
  return ReadGameRecords(text);
}

struct Ending {
  const char* name;
  void (*play)(testing::WholeProgramRun&);
  const char* result;
  const char* termination;
  size_t moves;
  bool from_setup;
};

class EachEnding : public testing::WholeProgramRun, public ::testing::WithParamInterface<Ending> {};

TEST_P(EachEnding, IsAppendedWholeAfterTheGamesBefore) {
  const Ending& e = GetParam();
  Files()[RECORDS] = EARLIER;
  e.play(*this);
  std::string at_end;
  Terminal().When(
      [&](const TextScreen& s) {
        if (!ShowsAnywhere(s, "PRESS ANY KEY FOR NEXT GAME")) return false;
        at_end = Files()[RECORDS];
        return true;
      },
      {});
  Terminal().StopWhenText("WHITE HOME ROW AT BOTTOM");
  EXPECT_EQ(Run(), -1);
  ASSERT_EQ(at_end.substr(0, std::string(EARLIER).size() + 1), std::string(EARLIER) + "\n");
  const GameRecordsRead read = RecordsIn(at_end);
  ASSERT_TRUE(read.ok) << read.error << "\n" << at_end;
  ASSERT_EQ(read.records.size(), 2u) << at_end;
  const GameRecord& r = read.records[1];
  EXPECT_EQ(r.Tag("Event"), "velmoran");
  EXPECT_EQ(r.Tag("Date"), "2026.12.25");
  EXPECT_EQ(r.Tag("Result"), e.result) << at_end;
  EXPECT_EQ(r.Tag("Termination"), e.termination) << at_end;
  EXPECT_EQ(r.moves.size(), e.moves) << at_end;
  EXPECT_EQ(r.SetUp().has_value(), e.from_setup) << at_end;
  EXPECT_FALSE(r.Tag("Rounds").empty());
  EXPECT_FALSE(r.Tag("GameTime").empty());
  // What the record says plays through the rules as the game went.
  int played = 0;
  std::string error;
  EXPECT_TRUE(PlayRecordedGame(r, played, error)) << error << "\n" << at_end;
  EXPECT_FALSE(Files().count(SAVED));
  EXPECT_FALSE(Files().count(MOVES));
  EXPECT_EQ(RecordsNotice(), "");
}

const Ending kEndings[] = {
    {"Win",
     [](testing::WholeProgramRun& t) {
       t.ResumeFrom(testing::KingBesideTheEdgeGame());
       t.Terminal().WhenText("YOUR MOVE? ", VT::Keys("2221"));
     },
     "WHITE", "king escaped", 1, true},
    {"Loss", [](testing::WholeProgramRun& t) { t.ResumeFrom(KingCaptureGame().Saved()); }, "BLACK",
     "king captured", 1, true},
    {"DrawByCountdown",
     [](testing::WholeProgramRun& t) {
       t.ResumeFrom(ShuttleGame(true).Saved());
       t.Terminal().WhenText("YOUR MOVE? ", VT::Keys("2223"));
     },
     "DRAW", "draw countdown", 1, true},
    {"Abort",
     [](testing::WholeProgramRun& t) {
       t.AnswerAllQuestions();
       t.Terminal().WhenText("YOUR MOVE? ", VT::Keys("3531"));
       // The computer's reply, then WHITE's prompt again.
       t.Terminal().WhenText("ROUND:    2  MOVE:    3", {}, 0);
       t.AbortGameAtMovePrompt();
     },
     "DRAW", "aborted", 2, false},
    {"RepetitionBetweenComputers",
     [](testing::WholeProgramRun& t) {
       t.Files()["VELMORAN.SET"] = BOTH_COMPUTERS;
       t.ResumeFrom(ShuttleGame().Saved());
     },
     "DRAW", "repeated position", 5, true},
    {"SideWithoutAMove",
     [](testing::WholeProgramRun& t) { t.ResumeFrom(testing::WalledInKingGame()); }, "BLACK",
     "no legal move", 0, true},
};

INSTANTIATE_TEST_SUITE_P(GameRecords, EachEnding, ::testing::ValuesIn(kEndings),
                         [](const auto& info) { return std::string(info.param.name); });

class QuitAndResume : public testing::WholeProgramRun {
 protected:
  // Plays WHITE's 3531 and the computer's reply, then quits at WHITE's next prompt.
  void PlayTwoMovesAndQuit() {
    AnswerAllQuestions();
    Terminal().WhenText("YOUR MOVE? ", VT::Keys("3531"));
    QuitAt("ROUND:    2  MOVE:    3");
    ASSERT_EQ(Run(), 0);
    ASSERT_TRUE(Files().count(SAVED));
    ASSERT_TRUE(Files().count(MOVES));
  }
  // Resumes, plays 4544 and the computer's reply, aborts at the next prompt; the records.
  GameRecordsRead ResumeAndFinish() {
    Restart();
    PressToBegin();
    AnswerHomeRow();
    AnswerLevel();
    Terminal().WhenText("YOUR MOVE? ", VT::Keys("4544"));
    Terminal().WhenText("ROUND:    3  MOVE:    5", {}, 0);
    AbortGameAtMovePrompt();
    Terminal().StopWhenText("PRESS ANY KEY FOR NEXT GAME");
    EXPECT_EQ(Run(), -1);
    return ReadGameRecords(Files()[RECORDS]);
  }
};

TEST_F(QuitAndResume, GivesOneWholeRecordFromTheFirstMove) {
  PlayTwoMovesAndQuit();
  const std::vector<PlayedMove> before = Game.Moves.moves;
  ASSERT_EQ(before.size(), 2u);
  const GameRecordRead saved_moves = ReadGameRecord(Files()[MOVES]);
  ASSERT_TRUE(saved_moves.ok) << saved_moves.error;
  EXPECT_EQ(saved_moves.record.Tag("Result"), "") << "an unfinished game has no result";
  const std::string saved = Files()[SAVED];

  const GameRecordsRead read = ResumeAndFinish();
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_EQ(read.records.size(), 1u) << Files()[RECORDS];
  const GameRecord& r = read.records[0];
  EXPECT_FALSE(r.SetUp()) << Files()[RECORDS];
  ASSERT_EQ(r.moves.size(), 4u) << Files()[RECORDS];
  EXPECT_EQ(r.moves[0], before[0].move);
  EXPECT_EQ(r.moves[1], before[1].move);
  EXPECT_EQ(r.moves[2], (MoveRecord{1, 4, 5, 4, 4}));
  // The record's date and time are those of the game's start, in the first run.
  EXPECT_EQ(r.Tag("Time"), saved_moves.record.Tag("Time"));
  EXPECT_EQ(r.Tag("Termination"), "aborted");
  int played = 0;
  std::string error;
  EXPECT_TRUE(PlayRecordedGame(r, played, error)) << error;
  EXPECT_FALSE(Files().count(SAVED));
  EXPECT_FALSE(Files().count(MOVES));
  // The saved game itself is the layout of old, to the byte.
  ResetProgramState();
  ASSERT_TRUE(ReadSavedGameText(saved).ok);
  EXPECT_EQ(WriteSavedGameText(), saved);
}

TEST_F(QuitAndResume, WithoutTheMovesOrWithOthersStartsAtTheResumedPosition) {
  for (const char* moves : {"", "stale", "damaged"}) {
    SCOPED_TRACE(moves);
    Restart();
    Files().clear();
    PlayTwoMovesAndQuit();
    const Position resumed_at = Game.GameBoard;
    if (std::string(moves).empty()) Files().erase(MOVES);
    // Moves of another game: they do not lead to the saved position.
    if (std::string(moves) == "stale")
      Files()[MOVES] = "[Event \"velmoran\"]\n[KingAssists \"off\"]\n\n1. e3-h3\n";
    if (std::string(moves) == "damaged") Files()[MOVES] = std::string("[Event \0", 8);
    const GameRecordsRead read = ResumeAndFinish();
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.records.size(), 1u);
    const GameRecord& r = read.records[0];
    const auto setup = r.SetUp();
    ASSERT_TRUE(setup) << Files()[RECORDS];
    EXPECT_EQ(setup->side, Side::WHITE);
    EXPECT_EQ(setup->round, 2);
    for (int row = 1; row <= 9; ++row)
      for (int col = 1; col <= 9; ++col) EXPECT_EQ(setup->board[row][col], resumed_at[row][col]);
    EXPECT_EQ(r.moves.size(), 2u);
    EXPECT_NE(Files()[RECORDS].find("\n2. e4-d4 "), std::string::npos) << Files()[RECORDS];
    int played = 0;
    std::string error;
    EXPECT_TRUE(PlayRecordedGame(r, played, error)) << error;
  }
}

struct Hostile {
  const char* name;
  std::string text;
  const char* reason;
};

std::vector<Hostile> HostileFiles() {
  std::string near_full;
  while (near_full.size() < sys::MAX_DATA_FILE_BYTES - 200) near_full += EARLIER + "\n";
  return {
      {"Binary",
       std::string("\x7f"
                   "ELF\0\0\x01\x02[[[\xff\xfe",
                   14),
       "not a file of game records"},
      {"NotMoves", EARLIER + "\n1. e3-h3 zz-top\n", "line 7: \"zz-top\" is not a move"},
      {"BadSetUp", "[SetUp \"9/9 w\"]\n\n", "SetUp must be"},
      {"Huge", std::string(3 * sys::MAX_DATA_FILE_BYTES, 'x'), "is full"},
      {"FullWithTheNextGame", near_full, "is full"},
  };
}

class HostileRecords : public testing::WholeProgramRun,
                       public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileRecords, StayAsTheyWereWhileTheGamesPlayOnAndThePlayerIsToldOnce) {
  Files()[RECORDS] = GetParam().text;
  // Two games: the first aborted at once, the second too.
  AnswerAllQuestions();
  AbortGameAtMovePrompt();
  Terminal().WhenText("PRESS ANY KEY FOR NEXT GAME", VT::Keys(" "));
  AnswerHomeRow();
  AnswerKing();
  AnswerLevel();
  AbortGameAtMovePrompt();
  Terminal().StopWhenText("PRESS ANY KEY FOR NEXT GAME");
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(Game.GameNumber, 2);
  EXPECT_EQ(Files()[RECORDS], GetParam().text);
  EXPECT_EQ(Files()["VELMORAN.SCR"], " 2             0             0 \r\n");
  const std::string notice = RecordsNotice();
  EXPECT_NE(notice.find("the records of 2 games of this run could not be written: VELMORAN.REC"),
            std::string::npos)
      << notice;
  EXPECT_NE(notice.find(GetParam().reason), std::string::npos) << notice;
  EXPECT_NE(notice.find("the file was left as it was"), std::string::npos) << notice;
}

INSTANTIATE_TEST_SUITE_P(GameRecords, HostileRecords, ::testing::ValuesIn(HostileFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuitAndResume, AFailedWriteKeepsTheOldRecordsAndLeavesTheTellingToTheFileStore) {
  Files()[RECORDS] = EARLIER;
  vp->files.read_only = true;
  AnswerAllQuestions();
  AbortGameAtMovePrompt();
  Terminal().StopWhenText("PRESS ANY KEY FOR NEXT GAME");
  EXPECT_EQ(Run(), -1);
  EXPECT_EQ(Files()[RECORDS], EARLIER);
  // The file store names a file it could not write; the records do not say it again.
  EXPECT_EQ(RecordsNotice(), "");
}

}  // namespace
}  // namespace velmoran
