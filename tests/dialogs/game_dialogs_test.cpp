/*
 * Drives the draw, resign and abort dialogs through a virtual terminal and speaker, mostly by way
 * of ReadHumanMove. A test first scripts its keys, each tied to a text that must appear on the
 * screen, then makes the blocking call, and afterwards checks the game record, the screen cells
 * and the tones. The script has to be complete before the call and in the order in which the
 * dialog asks, because the call returns only when the entry ends. The last tests call the dialogs
 * directly, to check what they leave to their caller.
 */
#include "dialogs/game_dialogs.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/game_state.h"
#include "display/side_messages.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "play/game_board_view.h"
#include "play/game_dialog_scene.h"
#include "play/game_palette.h"
#include "play/human_move_entry.h"
#include "support/fresh_game.h"
#include "support/screen_assertions.h"

namespace velmoran {
namespace {

using testing::CellText;
using testing::Join;
using testing::Shows;
using testing::TonesOf;
using VT = VirtualTerminal;

// The trailing blank belongs to the prompt, which makes it 11 characters long. With 41 blanks
// after it, it fills columns 29 to 80, so tests that look for that string also prove that no rest
// of a question is left on the line.
const std::string kPrompt = "YOUR MOVE? ";
// Keys typed while a question's tones still sound are flushed: answer after
// them.
constexpr double kAfterTones = 0.5;

// Fixture for the scripted dialogs. The helpers only register what is to happen; nothing runs
// until the test calls the dialog.
class GameDialogs : public testing::InFreshGame {
 protected:
  // Watches for `text` on a message line; true once it was presented there.
  void Watch(int line, const std::string& text, bool& seen) {
    // The line and the text are copied because the condition runs after Watch has returned. The
    // flag is held by reference, so it must outlive the dialog call. No keys are sent: this step
    // only observes.
    vp.terminal.When(
        [&seen, line, text](const TextScreen& shown) {
          seen = Shows(shown, line, 29, text);
          return seen;
        },
        {});
  }

  // Scripts the offer up to its confirmation. The reply, by the computer or by a second player, is
  // left to the test.
  void OfferDrawBy(int side) {
    Game.SideToMove = static_cast<int16_t>(side);
    vp.terminal.WhenText(kPrompt, VT::Keys("d"));
    vp.terminal.WhenText("OFFER A DRAW (Y/N)? ", VT::Keys("y"), kAfterTones);
  }

  // Set by ReadHumanMove: true when the entry ended with a move, false when a dialog or Esc ended
  // it.
  bool moved = false;
};

TEST_F(GameDialogs, ComputerAheadBy149Accepts) {
  // BLACK, the computer, leads by 129 - (-20) = 149, the largest lead at which it still accepts.
  // The next test adds one point and gets a refusal.
  Game.SideScore = {0, -20, 129};
  bool accept_seen = false;
  OfferDrawBy(WHITE);
  Watch(22, "I ACCEPT", accept_seen);
  ReadHumanMove(moved);
  EXPECT_FALSE(moved);
  EXPECT_TRUE(accept_seen);
  EXPECT_TRUE(Game.GameOver);
  EXPECT_EQ(Game.Winner, 0);
  EXPECT_FALSE(Game.DrawOffered);
  EXPECT_FALSE(Game.DrawCountdown);
  EXPECT_EQ(CellText(22, 29, 8), "        ") << "the reply is cleared after its pause";
}

TEST_F(GameDialogs, ComputerAheadBy150RefusesAndTheCountdownStarts) {
  Game.SideScore = {0, -20, 130};
  Game.RoundNumber = 7;
  bool refuse_seen = false;
  OfferDrawBy(WHITE);
  Watch(22, "I REFUSE", refuse_seen);
  // Back at the prompt D does nothing any more; Esc ends the entry.
  vp.terminal.WhenText(kPrompt, VT::Keys("D\x1b"));
  ReadHumanMove(moved);
  EXPECT_TRUE(refuse_seen);
  EXPECT_FALSE(Game.GameOver);
  EXPECT_FALSE(Game.DrawOffered);
  EXPECT_TRUE(Game.DrawCountdown);
  EXPECT_EQ(Game.DrawCountdownSide, BLACK);
  // Ten rounds from the refusal in round 7, which is also the 10 shown in the box below.
  EXPECT_EQ(Game.DrawDeadline, 17);
  // The counts are those of the untouched starting position, taken at the moment of the refusal.
  EXPECT_EQ(Game.DrawPieceCounts[WHITE], 9);
  EXPECT_EQ(Game.DrawPieceCounts[BLACK], 16);
  EXPECT_EQ(CellText(10, 75, 4), "DRAW");
  EXPECT_EQ(CellText(11, 75, 2), "IN");
  EXPECT_EQ(CellText(12, 75, 5), "   10");
  EXPECT_EQ(CellText(13, 75, 6), "  ( 7)");
  EXPECT_TRUE(testing::CellsInColours(10, 75, 4, 3, 1)) << "the offering side's colour";
  // Each offer question sounds one 1900 Hz tone, so a second question would make this 2.
  EXPECT_EQ(TonesOf(vp.speaker, 1900), 1u) << "the second D asked nothing";
}

TEST_F(GameDialogs, ComputerAcceptsARepeatedPositionWhateverItsLead) {
  // A lead of 1000 is far past the refusal limit of 150, so only the repeated position can bring
  // about the acceptance.
  Game.SideScore = {0, -500, 500};
  Game.History[1] = Game.GameBoard;
  Game.History[2] = Game.GameBoard;
  Game.HistorySlot() = 2;
  OfferDrawBy(WHITE);
  ReadHumanMove(moved);
  EXPECT_TRUE(Game.GameOver);
  EXPECT_EQ(Game.Winner, 0);
}

TEST_F(GameDialogs, AnsweringNoToTheOfferChangesNothing) {
  vp.terminal.WhenText(kPrompt, VT::Keys("d"));
  vp.terminal.WhenText("OFFER A DRAW (Y/N)? ", VT::Keys("n"), kAfterTones);
  bool prompt_again = false;
  // Waits for the prompt with the rest of the line blank, then leaves the entry by Esc, since a
  // declined offer does not end it.
  vp.terminal.When(
      [&](const TextScreen& shown) {
        prompt_again = Shows(shown, 2, 29, kPrompt + std::string(41, ' '));
        return prompt_again;
      },
      VT::Keys("\x1b"));
  ReadHumanMove(moved);
  EXPECT_TRUE(prompt_again);
  EXPECT_FALSE(Game.GameOver);
  EXPECT_FALSE(Game.DrawOffered);
  EXPECT_FALSE(Game.DrawCountdown);
}

TEST_F(GameDialogs, TwoKeyboardPlayersAnswerOnTheOfferingLine) {
  for (const bool accept : {false, true}) {
    // Each pass needs its own game: the refusal in the first leaves a draw countdown running,
    // which would spoil the second.
    testing::StartFreshGame(vp);
    Game.PlayerType[Side::BLACK] = 1;
    bool question_seen = false;
    OfferDrawBy(BLACK);
    vp.terminal.When(
        [&](const TextScreen& shown) {
          question_seen =
              Shows(shown, 22, 29, "ACCEPT A DRAW (Y/N)? ") && AttrFg(shown.AttrAt(22, 29)) == 12;
          return question_seen;
        },
        VT::Keys(accept ? "y" : "n"));
    // Acceptance ends the game and with it the entry. After a refusal the prompt returns and needs
    // Esc, or the call would go on waiting.
    if (!accept) {
      vp.terminal.When(
          [](const TextScreen& shown) {
            return Shows(shown, 22, 29, kPrompt + std::string(41, ' '));
          },
          VT::Keys("\x1b"));
    }
    ReadHumanMove(moved);
    EXPECT_TRUE(question_seen) << "BLACK's line, BLACK's colour";
    EXPECT_EQ(bool(Game.GameOver), accept);
    EXPECT_EQ(bool(Game.DrawCountdown), !accept);
    if (!accept) {
      EXPECT_EQ(Game.DrawCountdownSide, WHITE) << "the replying side declined";
    }
  }
}

TEST_F(GameDialogs, ResignAsBlackMakesWhiteTheWinner) {
  Game.SideToMove = BLACK;
  Game.PlayerType[Side::BLACK] = 1;
  vp.terminal.WhenText(kPrompt, VT::Keys("R"));
  vp.terminal.WhenText("RESIGN (Y/N)? ", VT::Keys("y"), kAfterTones);
  vp.terminal.WhenText("ARE YOU SURE (Y/N)? ", VT::Keys("Y"));
  ReadHumanMove(moved);
  EXPECT_TRUE(Game.GameOver);
  EXPECT_EQ(Game.Winner, WHITE);
  // Resigning ends the game but leaves StopSearch alone, unlike the abort tested further down.
  EXPECT_FALSE(Game.StopSearch);
  const std::vector<VirtualSpeaker::Entry>& log = vp.speaker.Log();
  // The loop below reads entries 2 to 5, so six must exist. The first two come before the
  // resignation tune.
  ASSERT_GE(log.size(), 6u);
  // One tick of the PC timer, about 0.055 seconds; a frequency of 0 is a rest.
  const double tick = 1 / 18.2;
  const SoundSegment expected[] = {
      {900, tick}, {0, 0.5 * tick}, {900, 0.5 * tick}, {0, 0.1 * tick}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(log[2 + i].segment.Hz, expected[i].Hz) << i;
    EXPECT_NEAR(log[2 + i].segment.Seconds, expected[i].Seconds, 1e-9) << i;
  }
}

TEST_F(GameDialogs, RefusingEitherConfirmationKeepsTheGameGoing) {
  // "n" refuses the first question, so the second is never scripted; "yn" accepts the first and
  // refuses the second.
  for (const std::string answers : {"n", "yn"}) {
    testing::StartFreshGame(vp);
    vp.terminal.WhenText(kPrompt, VT::Keys("f"));
    vp.terminal.WhenText("RESIGN (Y/N)? ", VT::Keys(answers.substr(0, 1)), kAfterTones);
    if (answers.size() > 1) vp.terminal.WhenText("ARE YOU SURE (Y/N)? ", VT::Keys("n"));
    bool prompt_again = false;
    vp.terminal.When(
        [&](const TextScreen& shown) {
          prompt_again = Shows(shown, 2, 29, kPrompt + std::string(41, ' '));
          return prompt_again;
        },
        VT::Keys("3538"));
    ReadHumanMove(moved);
    EXPECT_TRUE(prompt_again) << answers;
    EXPECT_TRUE(moved) << answers;
    EXPECT_FALSE(Game.GameOver) << answers;
  }
}

TEST_F(GameDialogs, AbortNeedsBothConfirmations) {
  vp.terminal.WhenText(kPrompt, VT::Keys("Q"));
  vp.terminal.WhenText("ABORT GAME (Y/N)? ", VT::Keys("y"), kAfterTones);
  vp.terminal.WhenText("ARE YOU SURE (Y/N)? ", VT::Keys("y"));
  ReadHumanMove(moved);
  EXPECT_FALSE(moved);
  EXPECT_TRUE(Game.GameOver);
  // An abort also stops the search and, with Winner 0, counts for neither side.
  EXPECT_TRUE(Game.StopSearch);
  EXPECT_EQ(Game.Winner, 0);
}

TEST_F(GameDialogs, SilentWithSoundOff) {
  Game.SoundOn = false;
  vp.terminal.WhenText(kPrompt, VT::Keys("x"));
  // No delay is needed here: with the sound off there are no tones during which the key could be
  // flushed.
  vp.terminal.WhenText("ABORT GAME (Y/N)? ", VT::Keys("y"));
  vp.terminal.WhenText("ARE YOU SURE (Y/N)? ", VT::Keys("y"));
  ReadHumanMove(moved);
  EXPECT_TRUE(Game.GameOver);
  EXPECT_TRUE(vp.speaker.Log().empty());
}

// The question covers the line; "N" puts back exactly what was there, colours
// included.
TEST_F(GameDialogs, AbortGameAnsweredNoRestoresTheLineExactly) {
  TextScreen& screen = sys::Screen();
  ShowSideMessage(GameBoardView(), GamePalette(), Side::WHITE, "THINKING ",
                  MessageStyle::BrightBlinking);
  // Cells in different colours, so that putting back the text in a single colour would fail.
  screen.SetColour(14, 1);
  screen.Print("*");
  screen.SetColour(5, 2);
  // Column 80 lies past the end of the question, which covers columns 29 to 64. The mark there
  // catches a line that is cleared to its edge but not fully put back.
  screen.Locate(2, 80);
  screen.Print("#");
  // A copy, not a reference: the dialog draws on the same screen.
  const TextScreen before = screen;
  bool question_seen = false;
  vp.terminal.When(
      [&](const TextScreen& shown) {
        question_seen = Shows(shown, 2, 29, "ABORT GAME AND START ANOTHER (Y/N)? ");
        return question_seen;
      },
      VT::Keys("n"));
  std::string answer;
  AskAbortGame(GameDialogScene, answer);
  EXPECT_TRUE(question_seen);
  EXPECT_EQ(answer, "N");
  for (int col = 1; col <= 80; ++col) {
    EXPECT_EQ(screen.CellAt(2, col), before.CellAt(2, col)) << col;
  }
  EXPECT_EQ(TonesOf(vp.speaker, 1600), 1u);
}

TEST_F(GameDialogs, AbortGameAnsweredYesAlsoRestoresTheLine) {
  ShowSideMessage(GameBoardView(), GamePalette(), Side::BLACK, "EVALUATING", MessageStyle::Bright);
  Game.SideToMove = BLACK;
  const TextScreen before = sys::Screen();
  vp.terminal.WhenText("ABORT GAME AND START ANOTHER (Y/N)? ", VT::Keys("y"));
  std::string answer;
  AskAbortGame(GameDialogScene, answer);
  EXPECT_EQ(answer, "Y");
  // substr(28) starts at column 29, as string positions count from 0, and leaves the 52 cells up
  // to column 80.
  EXPECT_EQ(CellText(22, 29, 52), before.RowText(22).substr(28));
  EXPECT_FALSE(Game.GameOver) << "the caller acts on the answer";
}

// The dialogs hand their answers back and write nothing of the game's: recording what an
// answer means is the caller's part.
TEST_F(GameDialogs, AnswersComeBackAndTheGameIsLeftAsItWas) {
  const SceneNow scene = GameDialogScene;
  // The same limit as in the full dialog, 150 refused and 149 accepted, but with the lead handed
  // in instead of taken from SideScore.
  const DrawReplier ahead{.computer = true, .lead = 150, .history = &Game.History};
  EXPECT_EQ(AnswerDrawOffer(scene, ahead), DrawAnswer::Refused);
  const DrawReplier close{.computer = true, .lead = 149, .history = &Game.History};
  EXPECT_EQ(AnswerDrawOffer(scene, close), DrawAnswer::Accepted);
  vp.terminal.WhenText("RESIGN (Y/N)? ", VT::Keys("y"), kAfterTones);
  vp.terminal.WhenText("ARE YOU SURE (Y/N)? ", VT::Keys("y"));
  EXPECT_TRUE(AskResignOrAbort(scene, GiveUp::Resign));
  EXPECT_FALSE(Game.GameOver);
  EXPECT_EQ(Game.Winner, 0);
  EXPECT_EQ(Game.EndedBy, GameEnding::None);
  EXPECT_FALSE(Game.DrawCountdown);
  EXPECT_FALSE(Game.StopSearch);
}

// The sound key may switch the sound off while the question waits: the abort tune after
// the answer then stays silent.
TEST_F(GameDialogs, TheAbortTuneFollowsTheSoundAsItStandsAfterTheQuestion) {
  for (const bool switched_off : {false, true}) {
    testing::StartFreshGame(vp);
    // Only tones from here on belong to this pass; the speaker's log may already hold earlier
    // ones.
    const size_t heard_before = vp.speaker.Frequencies().size();
    DialogScene now = GameDialogScene();
    // The scene is a function that the dialog asks again when it needs the current state.
    // Capturing by reference lets the change made during the question reach it.
    const SceneNow scene = [&now] { return now; };
    vp.terminal.When(
        [&now, switched_off](const TextScreen& shown) {
          if (!Shows(shown, 2, 29, "ABORT GAME AND START ANOTHER (Y/N)? ")) return false;
          // Changed while the question is on the screen and before the answer is typed, so the
          // question's tone has already sounded in both passes.
          if (switched_off) now.sound_on = false;
          return true;
        },
        VT::Keys("y"), kAfterTones);
    EXPECT_TRUE(AskAbortAndRestart(scene));
    const std::vector<double> heard = vp.speaker.Frequencies();
    size_t question_tones = 0;
    size_t tune_notes = 0;
    for (size_t i = heard_before; i < heard.size(); ++i) {
      question_tones += heard[i] == 1600;
      // Whatever is neither the question's 1600 Hz nor a rest counts as a note of the tune.
      tune_notes += heard[i] != 1600 && heard[i] != 0;
    }
    EXPECT_EQ(question_tones, 1u) << "the question's own tone sounded";
    EXPECT_EQ(tune_notes > 0, !switched_off) << switched_off;
  }
}

}  // namespace
}  // namespace velmoran
