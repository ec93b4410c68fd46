// When a take-back is offered, and what it puts back.
#include "play/take_back.h"

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "core/random_source.h"
#include "support/fresh_game.h"

namespace velmoran {
namespace {

using testing::InFreshGame;

// Checks when a take-back is offered and that it restores the whole prompt: move list, side, move
// number, game time, board and random source. SetUp forgets older prompt states, notes the present
// one and only then changes Game by hand as a played move would, so each test starts with one
// state to go back to.
class TakeBackOffer : public InFreshGame {
 protected:
  void SetUp() override {
    InFreshGame::SetUp();
    ForgetPromptStates();
    Game.ClockRunning = true;
    NotePromptState();
    // A move played after the prompt, as move execution logs it.
    Game.Moves.moves.push_back(PlayedMove{Side::WHITE, 1, MoveRecord{1, 3, 5, 3, 1}});
    Game.GameBoard[3][1] = Game.GameBoard[3][5];
    Game.GameBoard[3][5] = EMPTY;
    Game.SideToMove = BLACK;
    Game.MoveNumber = 2;
    Game.GameTime = 12.5;
    // The draw comes after the prompt, like the move, so it must be undone too.
    RandomInt(6);
  }
};

TEST_F(TakeBackOffer, PutsBackThePromptAsItStood) {
  const Position board_after = Game.GameBoard;
  ASSERT_TRUE(TakeBackPossible());
  ResetRandomSource();
  ASSERT_TRUE(TakeBack());
  EXPECT_TRUE(TakenBack());
  EXPECT_FALSE(TakenBack()) << "told once";
  EXPECT_TRUE(Game.Moves.moves.empty());
  EXPECT_EQ(Game.SideToMove, WHITE);
  EXPECT_EQ(Game.MoveNumber, 1);
  EXPECT_EQ(Game.GameTime, 0);
  EXPECT_NE(Game.GameBoard, board_after);
  EXPECT_EQ(Game.GameBoard[3][5], WHITE_MAN);
  EXPECT_EQ(GameRandomSource(), RandomSource(7)) << "seeded 7 at the prompt, no draw since";
  EXPECT_FALSE(TakeBackPossible()) << "nothing before the start";
}

TEST_F(TakeBackOffer, NotInACountdownsLastRoundsNorAfterTheGameEnded) {
  EXPECT_TRUE(TakeBackPossible());
  Game.DrawCountdown = true;
  Game.DrawDeadline = static_cast<int16_t>(Game.RoundNumber + 1);
  EXPECT_TRUE(TakeBackPossible()) << "rounds still to go";
  // A deadline equal to the current round already refuses; one round more still allowed it.
  Game.DrawDeadline = Game.RoundNumber;
  EXPECT_FALSE(TakeBackPossible());
  EXPECT_FALSE(TakeBack());
  EXPECT_EQ(Game.Moves.moves.size(), 1u);
  // Each obstacle is removed before the next is set, so every refusal has one cause.
  Game.DrawCountdown = false;
  Game.GameOver = true;
  EXPECT_FALSE(TakeBackPossible());
  Game.GameOver = false;
  Game.ClockRunning = false;
  EXPECT_FALSE(TakeBackPossible());
}

}  // namespace
}  // namespace velmoran
