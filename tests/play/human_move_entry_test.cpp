/*
 * Runs ReadHumanMove against a virtual terminal and checks what a person at the keyboard or mouse
 * sees and what reaches the board. ReadHumanMove returns only when the entry is over, so a test
 * queues its whole script first: steps that wait for a certain screen, then send keys or clicks,
 * or merely record that the screen appeared. After the call it checks the flags set by those
 * steps, the global Game, and the tones of the virtual speaker. Steps are consumed in the order
 * they were queued, and the variables they capture by reference have to outlive the call.
 */
#include "play/human_move_entry.h"

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "dialogs/mouse.h"
#include "display/side_messages.h"
#include "platform/key_codes.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "play/game_board_drawing.h"
#include "play/game_board_view.h"
#include "play/game_position.h"
#include "support/fresh_game.h"
#include "support/screen_assertions.h"

namespace velmoran {
namespace {

using testing::Join;
using testing::Shows;
using testing::TonesOf;
using VT = VirtualTerminal;

// Eleven characters from column 29, so they fill columns 29 to 39. The entry follows in columns 40
// to 46, for example "5,3-5,1".
const std::string kPrompt = "YOUR MOVE? ";

class HumanMoveEntry : public testing::InFreshGame {
 protected:
  // Records whether the message line at `line` ever showed `text` after the
  // prompt, in the prompt's and the echo's colours.
  void ExpectEcho(int line, const std::string& echo, bool& seen, int prompt_fg = 11) {
    // The step sends no input and only watches. `echo` is captured by value because the parameter
    // may refer to a temporary that is gone when the step runs; `seen` belongs to the test.
    vp.terminal.When(
        [&seen, line, echo, prompt_fg](const TextScreen& shown) {
          // Besides text and colours, the rest of the line must be blank. With the 7 characters of
          // "5,3-5,1", substr starts at index 46, which is column 47, and 34 blanks reach column
          // 80.
          seen = Shows(shown, line, 29, kPrompt + echo) &&
                 AttrFg(shown.AttrAt(line, 29)) == prompt_fg &&
                 AttrFg(shown.AttrAt(line, 40)) == 15 && AttrBg(shown.AttrAt(line, 40)) == 1 &&
                 shown.RowText(line).substr(40 + echo.size() - 1) ==
                     std::string(41 - echo.size(), ' ');
          return seen;
        },
        {});
  }

  void TearDown() override {
    if (HasFailure()) {
      // The two lines that carry the prompt: WHITE's is 2 and BLACK's 22, and they change places
      // when WhiteHomeAtBottom is set.
      for (int r : {2, 22}) std::cerr << "line " << r << ": [" << sys::Screen().RowText(r) << "]\n";
    }
  }
  bool moved = false;
};

TEST_F(HumanMoveEntry, TypedSquaresAreEchoedAndPlayed) {
  // The man on 5,3 has to pass 5,2 to reach 5,1, so both squares are emptied. On an untouched
  // board the same move is refused as a blocked path.
  Game.GameBoard[5][1] = EMPTY;
  Game.GameBoard[5][2] = EMPTY;
  bool seen = false;
  vp.terminal.WhenText(kPrompt, VT::Keys("5351"));
  ExpectEcho(2, "5,3-5,1", seen);
  ReadHumanMove(moved);
  EXPECT_TRUE(moved);
  EXPECT_TRUE(seen);
  EXPECT_EQ(Game.GameBoard[5][1], WHITE_MAN);
  EXPECT_EQ(Game.GameBoard[5][3], EMPTY);
  EXPECT_EQ(Game.BoardStack[1][5][1], WHITE_MAN) << "the stack is reloaded after the move";
  EXPECT_FALSE(Mouse.MouseCursorShown);
  const std::vector<double> hz = vp.speaker.Frequencies();
  ASSERT_GE(hz.size(), 2u);
  EXPECT_EQ(hz[0], 100);
  // Four values 8 apart are accepted for the tone after the prompt's, so the test does not depend
  // on which of them sounds.
  EXPECT_TRUE(hz[1] == 57 || hz[1] == 65 || hz[1] == 73 || hz[1] == 81) << hz[1];
}

// Backspace takes back the last digit or clicked square, and the echo shrinks with it.
TEST_F(HumanMoveEntry, BackspaceTakesBackWhatWasEnteredLast) {
  const std::string BS(1, KEY_BS);
  struct Step {
    std::vector<InputEvent> input;
    std::string echo;
  };
  // Input and the echo expected after it. One Backspace takes back one typed digit along with the
  // punctuation that followed it, so "3,5-" becomes "3,".
  const std::vector<Step> steps = {
      {VT::Keys("3"), "3,"},
      {VT::Keys(BS), ""},
      {VT::Keys(BS), ""},  // nothing left to take back
      {VT::Keys("35"), "3,5-"},
      {VT::Keys("3"), "3,5-3,"},
      {VT::Keys(BS), "3,5-"},
      {VT::Keys(BS), "3,"},  // back into the first square
      {VT::Keys("5"), "3,5-"},
      {VT::Click(8, 46), "3,5-3,4"},  // a click on the square of row 3, column 4
  };
  std::vector<std::string> shown;
  for (const Step& step : steps) {
    vp.terminal.Then(step.input, 0.3);
    vp.terminal.When(
        [&shown, echo = step.echo](const TextScreen& s) {
          // The two blanks prove that the echo really shrank. Without them "3," would also match a
          // line still showing "3,5-".
          if (!Shows(s, 2, 29, kPrompt + echo + "  ")) return false;
          shown.push_back(echo);
          return true;
        },
        {});
  }
  ReadHumanMove(moved);
  EXPECT_EQ(shown.size(), steps.size());
  EXPECT_TRUE(moved);
  EXPECT_EQ(Game.GameBoard[3][4], WHITE_MAN);
  EXPECT_EQ(Game.GameBoard[3][5], EMPTY);
}

TEST_F(HumanMoveEntry, BackspaceTakesBackAClickedSquareWhole) {
  const std::string BS(1, KEY_BS);
  bool seen_after_click = false;
  bool seen_after_backspace = false;
  vp.terminal.WhenText(kPrompt, VT::Click(8, 51));
  vp.terminal.When(
      [&](const TextScreen& s) { return seen_after_click = Shows(s, 2, 29, kPrompt + "3,5-  "); },
      VT::Keys(BS));
  // One Backspace empties the entry here, whereas after a typed "35" it would leave "3,".
  vp.terminal.When(
      [&](const TextScreen& s) { return seen_after_backspace = Shows(s, 2, 29, kPrompt + "   "); },
      VT::Keys("3532"));
  ReadHumanMove(moved);
  EXPECT_TRUE(seen_after_click);
  EXPECT_TRUE(seen_after_backspace);
  EXPECT_EQ(Game.GameBoard[3][2], WHITE_MAN);
}

// The terminal's text cursor stands where the next digit goes, and only while it waits.
TEST_F(HumanMoveEntry, TheTextCursorWaitsAtTheEntryColumn) {
  std::vector<int> columns;
  // Builds a step that holds back the next digit until the cursor is visible at `col`. The columns
  // go up by two because a comma or hyphen follows each of the first three digits: 40, 42, 44, 46.
  const auto cursor_at = [&](int col) {
    return [&columns, col](const TextScreen& s) {
      if (!s.CursorShown() || s.CursorRow() != 2 || s.CursorCol() != col) return false;
      columns.push_back(col);
      return true;
    };
  };
  vp.terminal.When(cursor_at(40), VT::Keys("3"));
  vp.terminal.When(cursor_at(42), VT::Keys("5"));
  vp.terminal.When(cursor_at(44), VT::Keys("3"));
  vp.terminal.When(cursor_at(46), VT::Keys("2"));
  ReadHumanMove(moved);
  EXPECT_TRUE(moved);
  EXPECT_EQ(columns, (std::vector<int>{40, 42, 44, 46}));
  EXPECT_FALSE(sys::Screen().CursorShown()) << "hidden once the move is made";
}

// After Esc handed a move to the computer, its count of evaluations stayed on the line.
TEST_F(HumanMoveEntry, ThePromptDoesNotStandBesideAnOldEvaluationCount) {
  // The live screen, written to before the entry starts, so the old count is already there when
  // the prompt is drawn.
  TextScreen& s = sys::Screen();
  s.Locate(2, 1);
  s.Print("EVALS:     2837");
  s.Locate(6, 1);
  s.Print("KEEP");
  vp.terminal.WhenText(kPrompt, VT::Keys("3532"));
  bool clean = false;
  vp.terminal.When(
      [&](const TextScreen& shown) {
        // The prompt starts at column 29, so the 28 columns before it must be blank, which
        // includes the 15 that the count took up.
        clean = Shows(shown, 2, 1, std::string(28, ' ') + kPrompt);
        return clean;
      },
      {});
  ReadHumanMove(moved);
  EXPECT_TRUE(clean);
  EXPECT_EQ(s.RowText(6).substr(0, 4), "KEEP") << "only the count goes";
}

TEST_F(HumanMoveEntry, KeysThatMeanNothingAreNotEchoed) {
  bool seen = false;
  // Only 3, 5, 3 and 8 survive. Zero is no row or column, and the typed comma is dropped too: the
  // one in the echo is put there by the entry itself.
  vp.terminal.WhenText(
      kPrompt, Join({VT::Keys("0a3z"), {VT::Key(ExtendedKey(SCAN_HOME))}, VT::Keys("5 ,3.8")}));
  ExpectEcho(2, "3,5-3,8", seen);
  ReadHumanMove(moved);
  EXPECT_TRUE(moved);
  EXPECT_TRUE(seen);
  EXPECT_EQ(Game.GameBoard[3][8], WHITE_MAN);
}

TEST_F(HumanMoveEntry, DigitsBeyondASmallerBoardAreIgnored) {
  Game.Rows = 7;
  Game.Cols = 6;
  Game.GameBoard[3][6] = EMPTY;
  bool seen = false;
  // The first 8 is refused as a row, 3,5 is taken, 3 is the next row, then 9 and 8 are refused as
  // columns. The entry is left waiting at "3,5-3,".
  vp.terminal.WhenText(kPrompt, VT::Keys("835398"));
  ExpectEcho(2, "3,5-3,", seen);
  vp.terminal.Then(VT::Keys("6"));
  ReadHumanMove(moved);
  EXPECT_TRUE(seen) << "8 and 9 are beyond 7 rows and 6 columns";
  EXPECT_EQ(Game.GameBoard[3][6], WHITE_MAN);
}

TEST_F(HumanMoveEntry, WrongSquaresAndIllegalMovesRewriteThePrompt) {
  // An empty square, a blocked square, BLACK's man, a diagonal, a blocked path; then a good move.
  Game.GameBoard[7][7] = BLOCKED;
  int rewrites = 0;
  // True for a prompt with columns 40 to 80 blank and no move chosen. A step is finished once it
  // matches, so each one adds exactly 1 to `rewrites`.
  auto fresh_prompt = [&](const TextScreen& shown) {
    const bool fresh =
        Shows(shown, 2, 29, kPrompt + std::string(41, ' ')) && Game.ChosenMove.Valid == 0;
    rewrites += fresh;
    return fresh;
  };
  // 11, 77 and 14 fail on the first square, so two digits are enough to bring a new prompt; 3546,
  // 5351 and 7577 fail on the second. Six refusals and the first prompt make the 7 expected below.
  vp.terminal.When(fresh_prompt, VT::Keys("11"));
  vp.terminal.When(fresh_prompt, VT::Keys("77"));
  vp.terminal.When(fresh_prompt, VT::Keys("14"));
  vp.terminal.When(fresh_prompt, VT::Keys("3546"));
  vp.terminal.When(fresh_prompt, VT::Keys("5351"));
  vp.terminal.When(fresh_prompt, VT::Keys("7577"));
  vp.terminal.When(fresh_prompt, VT::Keys("3538"));
  ReadHumanMove(moved);
  EXPECT_TRUE(moved);
  EXPECT_EQ(rewrites, 7);
  EXPECT_EQ(TonesOf(vp.speaker, 100), 7u) << "every rewrite sounds the prompt's tone";
  EXPECT_EQ(Game.GameBoard[3][8], WHITE_MAN);
}

TEST_F(HumanMoveEntry, BlackMayNotStopOnTheThrone) {
  Position& board = Game.GameBoard;
  // With 5,3 to 5,5 empty, the way from 5,2 is clear and nothing but the rule about the throne can
  // refuse 5255. Stopping one square short, on 5,4, is allowed.
  board[5][3] = board[5][4] = board[5][5] = EMPTY;
  board[3][3] = WHITE_KING;
  Game.SideToMove = BLACK;
  Game.PlayerType[Side::BLACK] = 1;
  bool rewritten = false;
  vp.terminal.WhenText(kPrompt, VT::Keys("5255"));
  vp.terminal.When(
      [&](const TextScreen& shown) {
        rewritten = Shows(shown, 22, 29, kPrompt + std::string(41, ' '));
        return rewritten;
      },
      VT::Keys("5254"));
  ReadHumanMove(moved);
  EXPECT_TRUE(rewritten);
  EXPECT_EQ(Game.GameBoard[5][5], EMPTY);
  EXPECT_EQ(Game.GameBoard[5][4], BLACK_MAN);
}

TEST_F(HumanMoveEntry, ClickAfterOneDigitReplacesIt) {
  // Displayed row 3 covers lines 7..8; column 5 covers columns 49..53.
  bool seen = false;
  // The 5 would have been a row. The click drops it and enters its own square whole, so the echo
  // reads "3,5-". Column 53 is the last one belonging to that square.
  vp.terminal.WhenText(kPrompt, Join({VT::Keys("5"), VT::Click(8, 53)}));
  ExpectEcho(2, "3,5-", seen);
  vp.terminal.Then(VT::Keys("38"));
  ReadHumanMove(moved);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(moved);
  EXPECT_EQ(Game.GameBoard[3][8], WHITE_MAN);
}

TEST_F(HumanMoveEntry, ClicksBesideTheBoardDoNothing) {
  bool seen = false;
  vp.terminal.WhenText(kPrompt, Join({VT::Click(21, 50), VT::Click(10, 74), VT::Click(10, 28),
                                      VT::Click(2, 40), VT::Click(7, 49), VT::Click(7, 64)}));
  ExpectEcho(2, "3,5-3,8", seen);
  ReadHumanMove(moved);
  EXPECT_TRUE(seen) << "only the two clicks on squares count";
  EXPECT_EQ(Game.GameBoard[3][8], WHITE_MAN);
}

TEST_F(HumanMoveEntry, UpsideDownRowNineIsBoardRowOne) {
  Game.WhiteHomeAtBottom = true;
  Game.SideToMove = BLACK;
  Game.PlayerType[Side::BLACK] = 1;
  DrawGameBoard();
  bool seen = false;
  // Typed and echoed rows are the displayed ones. On nine rows, displayed row 9 is board row 10 -
  // 9 = 1, so 9493 moves the man from 1,4 to 1,3.
  vp.terminal.WhenText(kPrompt, VT::Keys("9493"));
  ExpectEcho(2, "9,4-9,3", seen, 12);
  ReadHumanMove(moved);
  EXPECT_TRUE(seen) << "BLACK's home row is at the top now";
  EXPECT_EQ(Game.GameBoard[1][3], BLACK_MAN);
  EXPECT_EQ(Game.GameBoard[1][4], EMPTY);
}

TEST_F(HumanMoveEntry, UpsideDownClicksPickBoardRows) {
  Game.WhiteHomeAtBottom = true;
  DrawGameBoard();
  // Board row 3 is displayed row 7: lines 15..16.
  vp.terminal.WhenText(kPrompt, Join({VT::Click(15, 50), VT::Click(16, 66)}));
  ReadHumanMove(moved);
  EXPECT_TRUE(moved);
  EXPECT_EQ(Game.GameBoard[3][8], WHITE_MAN);
  // WHITE's messages have moved to the lower line along with its home row.
  EXPECT_EQ(SideMessagePosition(GameBoardView(), Side::WHITE).line, 22);
}

TEST_F(HumanMoveEntry, EscapeAtEitherSquareHandsTheMoveOver) {
  for (const std::string& keys : {std::string("\x1b"), std::string("35\x1b")}) {
    // The second pass needs a new game of its own, as the fixture prepares only one per test.
    testing::StartFreshGame(vp);
    const Position before = Game.GameBoard;
    vp.terminal.WhenText(kPrompt, VT::Keys(keys));
    ReadHumanMove(moved);
    EXPECT_FALSE(moved);
    EXPECT_FALSE(Game.GameOver);
    EXPECT_EQ(Game.GameBoard, before);
    EXPECT_FALSE(Mouse.MouseCursorShown);
  }
}

TEST_F(HumanMoveEntry, SwitchToComputerOrQuitEndsTheEntry) {
  vp.terminal.WhenText(kPrompt, VT::Keys("3"));
  vp.terminal.When(
      [](const TextScreen& shown) {
        // The player type changes while a move is half typed and no key follows, so the entry has
        // to notice the change while it waits.
        if (!Shows(shown, 2, 29, kPrompt + "3,")) return false;
        Game.PlayerType[Side::WHITE] = 2;  // as the player-type key does
        return true;
      },
      {});
  ReadHumanMove(moved);
  EXPECT_FALSE(moved);

  testing::StartFreshGame(vp);
  vp.terminal.When(
      [](const TextScreen&) {
        Game.QuitRequested = true;
        return true;
      },
      {});
  ReadHumanMove(moved);
  EXPECT_FALSE(moved);
  EXPECT_FALSE(Game.GameOver);
}

TEST_F(HumanMoveEntry, AbortAndStartAnotherAnsweredYesEndsTheGame) {
  vp.terminal.WhenText(kPrompt, VT::Keys("3!"));
  vp.terminal.WhenText("ABORT GAME AND START ANOTHER (Y/N)? ", VT::Keys("y"));
  ReadHumanMove(moved);
  EXPECT_FALSE(moved);
  EXPECT_TRUE(Game.GameOver);
  // An aborted game has no winner, unlike a resigned one, where the other side wins.
  EXPECT_EQ(Game.Winner, 0);
  const std::vector<double> hz = vp.speaker.Frequencies();
  ASSERT_GE(hz.size(), 9u);
  EXPECT_EQ(hz[1], 1600);
  EXPECT_NEAR(hz[2], 830.61, 0.01) << "the tune starts on G sharp of octave 3";
  // The last tone is eight semitones below the tune's first: 830.61 / 2^(8/12) = 523.25.
  EXPECT_NEAR(hz.back(), 523.25, 0.01);
}

TEST_F(HumanMoveEntry, AbortAndStartAnotherAnsweredNoRestoresTheHalfTypedMove) {
  TextScreen before;
  vp.terminal.WhenText(kPrompt, VT::Keys("3"));
  vp.terminal.When(
      [&](const TextScreen& shown) {
        if (!Shows(shown, 2, 29, kPrompt + "3,")) return false;
        // Copied before "!" is typed, so it holds the half-typed line as it was before the
        // question covered it.
        before = shown;
        return true;
      },
      VT::Keys("!"));
  vp.terminal.WhenText("ABORT GAME AND START ANOTHER (Y/N)? ", VT::Keys("n"));
  bool restored = false;
  vp.terminal.When(
      [&](const TextScreen& shown) {
        // The first screen without the question decides. The step ends there whether or not the
        // line matches, so a line put right only later would fail the test.
        if (Shows(shown, 2, 29, "ABORT")) return false;
        restored = true;
        for (int col = 29; col <= 80; ++col) {
          restored = restored && shown.CellAt(2, col) == before.CellAt(2, col);
        }
        return true;
      },
      VT::Keys("538"));
  // The 3 typed before the question still counts: with 538 it completes 3,5-3,8.
  ReadHumanMove(moved);
  EXPECT_TRUE(restored);
  EXPECT_TRUE(moved) << "the entry goes on where it was";
  EXPECT_EQ(Game.GameBoard[3][8], WHITE_MAN);
}

TEST_F(HumanMoveEntry, LowerCaseCommandsActLikeCapitals) {
  vp.terminal.WhenText(kPrompt, VT::Keys("r"));
  // Keys typed while a question's tones sound are flushed: answer after them.
  vp.terminal.WhenText("RESIGN (Y/N)? ", VT::Keys("y"), 0.5);
  vp.terminal.WhenText("ARE YOU SURE (Y/N)? ", VT::Keys("y"));
  ReadHumanMove(moved);
  EXPECT_FALSE(moved);
  EXPECT_TRUE(Game.GameOver);
  EXPECT_EQ(Game.Winner, BLACK);

  // Both keys open the same question and need a second confirmation, while "!" is settled by a
  // single answer.
  for (const std::string key : {"x", "q"}) {
    testing::StartFreshGame(vp);
    vp.terminal.WhenText(kPrompt, VT::Keys(key));
    vp.terminal.WhenText("ABORT GAME (Y/N)? ", VT::Keys("y"), 0.5);
    vp.terminal.WhenText("ARE YOU SURE (Y/N)? ", VT::Keys("y"));
    ReadHumanMove(moved);
    EXPECT_TRUE(Game.GameOver) << key;
    EXPECT_TRUE(Game.StopSearch) << key;
  }
}

TEST_F(HumanMoveEntry, DrawKeyIgnoredWhileACountdownRuns) {
  Game.DrawCountdown = true;
  bool seen = false;
  // Both d and D fall in the middle of the entry, and the digits around them must still join up as
  // 3,5-3,8.
  vp.terminal.WhenText(kPrompt, VT::Keys("3d5D38"));
  ExpectEcho(2, "3,5-3,8", seen);
  ReadHumanMove(moved);
  EXPECT_TRUE(seen);
  EXPECT_EQ(TonesOf(vp.speaker, 1900), 0u);
  EXPECT_TRUE(moved);
}

}  // namespace
}  // namespace velmoran
