// Executing the chosen move in the game: announced, paused for the computer, played with
// its capture, drawn, sounded, copied into GameBoard and recorded.
#include "play/execute_move.h"

#include <gtest/gtest.h>

#include <string>

#include "core/game_state.h"
#include "core/random_source.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "play/game_position.h"
#include "shell/program_state.h"
#include "support/rules_board.h"

namespace velmoran {
namespace {

using testing_support::SetUpPieces;

class ExecuteMove : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    vp_.Install();
    SeedRandom(21);
  }
  void Choose(int fr, int fc, int tr, int tc) {
    Game.ChosenMove = MoveRecord{1, static_cast<int16_t>(fr), static_cast<int16_t>(fc),
                                 static_cast<int16_t>(tr), static_cast<int16_t>(tc)};
  }
  bool ScreenShows(const std::string& text) const {
    for (int row = 1; row <= 25; ++row)
      if (sys::Screen().RowText(row).find(text) != std::string::npos) return true;
    return false;
  }
  VirtualPlatform vp_;
};

TEST_F(ExecuteMove, ComputerMoveIsAnnouncedPausedPlayedSoundedAndRecorded) {
  SetUpPieces("B31 W34 B35 K77 W66", BLACK);
  Game.PlayerType[Side::BLACK] = 2;
  Game.MinThinkTime = 1.0f;
  Choose(3, 1, 3, 3);
  SeedRandom(21);
  const int hz = 155 + 4 * RandomInt(10);
  SeedRandom(21);
  const double start = sys::TimeOfDay();

  ExecuteChosenMove();

  EXPECT_GE(sys::TimeOfDay() - start, 1.0);
  EXPECT_TRUE(ScreenShows("3,1->3,3"));
  const Position& b = Game.GameBoard;
  EXPECT_EQ(b[3][3], BLACK_MAN);
  EXPECT_EQ(b[3][1], EMPTY);
  EXPECT_EQ(b[3][4], EMPTY);  // the WHITE man between the two BLACK men
  EXPECT_EQ(b[0][WHITE_COUNT], 2);
  EXPECT_EQ(b[0][BLACK_COUNT], 2);
  EXPECT_EQ(b[0][KING_ROW], 7);  // the recounted header came along
  EXPECT_EQ(b[0][KING_COL], 7);
  EXPECT_EQ(Game.HistorySlot(), 1);
  EXPECT_EQ(Game.History[1], b);
  const auto& log = vp_.speaker.Log();
  ASSERT_GE(log.size(), 2u);
  EXPECT_DOUBLE_EQ(log[log.size() - 2].segment.Hz, hz);
  EXPECT_NEAR(log[log.size() - 2].segment.Seconds, 0.5 / 18.2, 1e-9);
  EXPECT_DOUBLE_EQ(log.back().segment.Hz, 0);
  EXPECT_NEAR(log.back().segment.Seconds, 0.1 / 18.2, 1e-9);
}

TEST_F(ExecuteMove, KeyboardMoveWithoutSoundNeitherWaitsNorDraws) {
  SetUpPieces("K55 W45 B11", WHITE);
  Game.PlayerType[Side::WHITE] = 1;
  Game.MinThinkTime = 5.0f;
  Game.SoundOn = false;
  Choose(4, 5, 4, 2);
  const double start = sys::TimeOfDay();
  const uint64_t draws = RandomDrawsMade();

  ExecuteChosenMove();

  EXPECT_LT(sys::TimeOfDay() - start, 1.0);
  EXPECT_EQ(RandomDrawsMade(), draws);
  EXPECT_TRUE(vp_.speaker.Log().empty());
  EXPECT_EQ(Game.GameBoard[4][2], WHITE_MAN);
  EXPECT_EQ(Game.GameBoard[4][5], EMPTY);
  EXPECT_EQ(Game.History[1][4][2], WHITE_MAN);
}

// On a board three columns wide the king's column lies beyond the squares: the whole
// header row still reaches GameBoard, so the captured king is gone there too.
TEST_F(ExecuteMove, NarrowBoardCarriesTheWholeHeaderIntoTheGame) {
  Game.Rows = 5;
  Game.Cols = 3;
  Game.ThroneRow = 3;
  Game.ThroneCol = 2;
  Game.SoundOn = false;
  SetUpPieces("K32 B42 B23 B31 B33", BLACK);
  Game.GameBoard[0][KING_ROW] = 3;
  Game.GameBoard[0][KING_COL] = 2;
  Choose(2, 3, 2, 2);

  ExecuteChosenMove();

  EXPECT_EQ(Game.GameBoard[3][2], EMPTY);
  EXPECT_EQ(Game.GameBoard[0][WHITE_COUNT], 0);
  EXPECT_EQ(Game.GameBoard[0][KING_ROW], 0);
  EXPECT_EQ(Game.GameBoard[0][KING_COL], 0);
  EXPECT_EQ(Game.GameBoard[0], Game.BoardStack[1][0]);
}

// Every move played goes into the game's log with the piece it took, if any.
TEST_F(ExecuteMove, EachMoveIsLoggedWithItsCapture) {
  SetUpPieces("B31 W34 B35 K77 W66", BLACK);
  Game.PlayerType[Side::BLACK] = KBD;
  Game.PlayerType[Side::WHITE] = KBD;
  Game.SoundOn = false;
  Game.RoundNumber = 4;
  StartMoveLog(Game.Moves, Game.GameBoard, Side::BLACK, 4, true);
  Choose(3, 1, 3, 3);
  ExecuteChosenMove();
  Game.SideToMove = WHITE;
  Choose(6, 6, 6, 2);
  ExecuteChosenMove();

  ASSERT_EQ(Game.Moves.moves.size(), 2u);
  const PlayedMove& take = Game.Moves.moves[0];
  EXPECT_EQ(take.side, Side::BLACK);
  EXPECT_EQ(take.round, 4);
  EXPECT_EQ(take.move, (MoveRecord{1, 3, 1, 3, 3}));
  EXPECT_TRUE(take.Captured());
  EXPECT_EQ(take.captured_row, 3);
  EXPECT_EQ(take.captured_col, 4);
  EXPECT_EQ(take.captured_code, WHITE_MAN);
  EXPECT_FALSE(Game.Moves.moves[1].Captured());
  EXPECT_TRUE(Game.Moves.from_setup);
}

}  // namespace
}  // namespace velmoran
