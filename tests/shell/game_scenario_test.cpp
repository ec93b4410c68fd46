// The whole program on the virtual platform: keys in; screen, files and sounds out.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "core/game_state.h"
#include "platform/key_codes.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "play/game_position.h"
#include "shell/data_file_layout.h"
#include "shell/main_loop.h"
#include "shell/program_state.h"
#include "shell/saved_game.h"
#include "support/saved_positions.h"
#include "support/whole_program.h"

namespace velmoran {
namespace {

using VT = VirtualTerminal;

const std::string F1 = FunctionKey(1);
const std::string ESC = "\x1b";
constexpr const char* SETTINGS = "VELMORAN.SET";
constexpr const char* SCORES = "VELMORAN.SCR";
constexpr const char* SAVED = "VELMORAN.TMP";

bool Shows(const TextScreen& s, const std::string& text) {
  return testing::ShowsAnywhere(s, text);
}

class WholeProgram : public testing::WholeProgramRun {
 protected:
  int Tones(double hz) const {
    int n = 0;
    for (double f : vp->speaker.Frequencies()) n += f == hz;
    return n;
  }
};

TEST_F(WholeProgram, FirstRunAsksEverythingAndKeepsTheScoreAfterTheFirstGame) {
  AnswerAllQuestions();
  Terminal().When(
      [](const TextScreen& s) {
        if (!Shows(s, "YOUR MOVE? ")) return false;
        EXPECT_EQ(s.RowText(1).substr(0, 50), "GAME:    1  ROUND:    1  MOVE:    1  PLAYER: WHITE");
        EXPECT_EQ(s.RowText(24).substr(0, 43), "MATCHES: TIE:     0  WHITE:   0  BLACK:   0");
        EXPECT_EQ(s.RowText(24).substr(54, 25), "F3:WHITE=KBD F4:BLACK=CMP");
        EXPECT_EQ(s.RowText(25).substr(45, 15), "F7/F8=LEVEL (1)");
        EXPECT_EQ(s.RowText(23).substr(76, 3), "1.0");
        return true;
      },
      VT::Keys("3531"));
  // The computer answers for BLACK, then WHITE is asked again.
  Terminal().When(
      [](const TextScreen& s) {
        if (s.RowText(1).substr(0, 50) != "GAME:    1  ROUND:    2  MOVE:    3  PLAYER: WHITE" ||
            !Shows(s, "YOUR MOVE? ")) {
          return false;
        }
        EXPECT_EQ(Game.GameBoard[3][5], EMPTY);
        return true;
      },
      VT::Keys("!"));
  Terminal().WhenText("ABORT GAME AND START ANOTHER (Y/N)? ", VT::Keys("Y"));
  Terminal().WhenText("PRESS ANY KEY FOR NEXT GAME", {}, 0);
  Terminal().When(
      [this](const TextScreen& s) {
        EXPECT_EQ(Files()[SCORES], " 1             0             0 \r\n");
        EXPECT_TRUE(Shows(s, "DRAW IN GAME NUMBER 1 IN 2 ROUNDS (TIME:"));
        return true;
      },
      {VT::Key(F1)});
  Terminal().WhenText("QUIT?  ", VT::Keys("Y"));
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(Terminal().ScriptDone());
  EXPECT_EQ(Files()[SETTINGS],
            " 1             2             1             1 \r\n"
            " 3             4             2             0 \r\n");
  EXPECT_FALSE(Files().count(SAVED));
}

TEST_F(WholeProgram, QuitInMidGameThenTheNextStartResumesIt) {
  AnswerAllQuestions();
  Terminal().WhenText("YOUR MOVE? ", VT::Keys("3531"));
  QuitAt("MOVE:    3");
  EXPECT_EQ(Run(), 0);
  ASSERT_TRUE(Files().count(SAVED));
  const Position board = Game.GameBoard;
  const double game_time = Game.GameTime;
  const auto side_time = Game.SideTime;
  EXPECT_GT(game_time, 0);

  Restart();
  PressToBegin();
  AnswerHomeRow();
  // No king question for a resumed game: the next question is the level.
  AnswerLevel();
  Terminal().When(
      [&](const TextScreen& s) {
        if (!Shows(s, "YOUR MOVE? ")) return false;
        EXPECT_EQ(s.RowText(1).substr(0, 50), "GAME:    1  ROUND:    2  MOVE:    3  PLAYER: WHITE");
        EXPECT_EQ(Game.GameBoard, board);
        EXPECT_NEAR(Game.GameTime, game_time, 1);
        EXPECT_NEAR(Game.SideTime[1], side_time[1], 1);
        EXPECT_EQ(Game.SideTime[2], side_time[2]);
        return true;
      },
      {});
  AbortGameAtMovePrompt();
  Terminal().WhenText("PRESS ANY KEY FOR NEXT GAME", {}, 0);
  Terminal().When(
      [this](const TextScreen& s) {
        EXPECT_TRUE(Shows(s, "DRAW IN GAME NUMBER 1 IN 2 ROUNDS (TIME:"));
        EXPECT_FALSE(Files().count(SAVED)) << "a finished game deletes the saved one";
        return true;
      },
      {});
  // The next game is a new one again, with the king question.
  AnswerHomeRow();
  Terminal().StopWhenText("PERMIT KING TO ASSIST IN CAPTURES (Y/N)? ");
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(Shows(Terminal().Shown(), "PERMIT KING TO ASSIST IN CAPTURES (Y/N)? "));
}

// A program stopped without its exit sequence (a browser's tab closed): where the
// terminal says that can happen, every turn has left the files a quit would write.
TEST_F(WholeProgram, ClosedWithoutNoticeTheNextStartResumesTheLastTurn) {
  for (const bool closes : {false, true}) {
    SCOPED_TRACE(closes ? "closes without notice" : "a terminal");
    Files().clear();
    Restart();
    Terminal().SetClosesWithoutNotice(closes);
    AnswerAllQuestions();
    Terminal().WhenText("YOUR MOVE? ", VT::Keys("3531"));
    Terminal().StopWhen([](const TextScreen& s) {
      return Shows(s, "MOVE:    3") && Shows(s, "YOUR MOVE? ");
    });
    EXPECT_EQ(Run(), -1);
    EXPECT_EQ(Files().count(SAVED), closes ? 1u : 0u);
    EXPECT_EQ(Files().count(SETTINGS), closes ? 1u : 0u);
  }
  const Position board = Game.GameBoard;

  Restart();
  PressToBegin();
  AnswerHomeRow();
  AnswerLevel();
  bool resumed = false;
  Terminal().StopWhen([&](const TextScreen& s) {
    if (!Shows(s, "YOUR MOVE? ")) return false;
    EXPECT_EQ(s.RowText(1).substr(0, 50), "GAME:    1  ROUND:    2  MOVE:    3  PLAYER: WHITE");
    EXPECT_EQ(Game.GameBoard, board);
    resumed = true;
    return true;
  });
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(resumed);
}

TEST_F(WholeProgram, AResumedGameEndsAsGameNumberOneWithItsRoundsAndTime) {
  ResumeFrom(testing::KingBesideTheEdgeGame());
  Terminal().WhenText("YOUR MOVE? ", VT::Keys("2221"));
  Terminal().StopWhenText("PRESS ANY KEY FOR NEXT GAME");
  EXPECT_EQ(Run(), -1);
  const TextScreen& s = Terminal().Shown();
  const std::string row = s.RowText(22);
  const std::string text = "WHITE WINS GAME NUMBER 1 IN 8 ROUNDS (TIME: 41";
  const size_t at = row.find(text);
  ASSERT_NE(at, std::string::npos) << row;
  const size_t end = row.find(" SEC)") + 5;
  EXPECT_EQ(static_cast<int>(at) + 1, CentringColumn(static_cast<int>(end - at)));
  EXPECT_EQ(AttrFg(s.AttrAt(22, static_cast<int>(at) + 1)), Game.WhiteColour + 8 + 16);
  EXPECT_EQ(s.RowText(21).substr(27, 27), "PRESS ANY KEY FOR NEXT GAME");
  EXPECT_EQ(s.AttrAt(21, 28), MakeAttr(1, 7));
  EXPECT_EQ(Files()[SCORES], " 0             1             0 \r\n");
  EXPECT_FALSE(Files().count(SAVED));
}

TEST_F(WholeProgram, QuittingAtTheNextGamePromptEndsAtOnceWithoutASavedGame) {
  ResumeFrom(testing::KingBesideTheEdgeGame());
  Terminal().WhenText("YOUR MOVE? ", VT::Keys("2221"));
  double quit_at = 0;
  Terminal().When(
      [&](const TextScreen& s) {
        quit_at = vp->clock.Now();
        return Shows(s, "PRESS ANY KEY FOR NEXT GAME");
      },
      {VT::Key(F1)});
  Terminal().WhenText("QUIT?  ", VT::Keys("y"));
  EXPECT_EQ(Run(), 0);
  EXPECT_LT(vp->clock.Now() - quit_at, 10);
  EXPECT_FALSE(Files().count(SAVED));
  EXPECT_EQ(Files()[SCORES], " 0             1             0 \r\n");
}

TEST_F(WholeProgram, QuittingDuringTheQuestionsOfAResumedGameKeepsTheSavedGame) {
  const std::string saved = testing::KingBesideTheEdgeGame();
  Files()[SAVED] = saved;
  ResetProgramState();
  PressToBegin();
  QuitAt("WHITE HOME ROW AT BOTTOM");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Files()[SAVED], saved);
}

TEST_F(WholeProgram, ADamagedSavedGameGivesANewGame) {
  std::string damaged = testing::KingBesideTheEdgeGame();
  damaged.replace(damaged.find(" 9 "), 3, " 12 ");  // Rows 12 on line 4
  Files()[SAVED] = damaged;
  ResetProgramState();
  AnswerAllQuestions();
  Terminal().When(
      [](const TextScreen& s) {
        if (!Shows(s, "YOUR MOVE? ")) return false;
        EXPECT_EQ(s.RowText(1).substr(0, 36), "GAME:    1  ROUND:    1  MOVE:    1 ");
        EXPECT_EQ(Game.Rows, 9);
        EXPECT_EQ(Game.GameBoard[5][5], WHITE_KING);
        EXPECT_EQ(Game.GameBoard[0][BLACK_COUNT], 16);
        EXPECT_EQ(Game.GameTime, 0);
        return true;
      },
      {VT::Key(F1)});
  Terminal().WhenText("QUIT?  ", VT::Keys("Y"));
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(Terminal().ScriptDone());
}

TEST_F(WholeProgram, WhenNeitherSideCanMoveTheGameIsDrawnAtOnce) {
  ResetProgramState();
  GameState& g = Game;
  g.Rows = g.Cols = 3;
  g.ThroneRow = g.ThroneCol = 2;
  g.GameBoard = Position{};
  g.GameBoard[2][2] = WHITE_KING;
  for (auto [r, c] : {std::pair{1, 2}, {2, 1}, {2, 3}, {3, 2}}) g.GameBoard[r][c] = BLOCKED;
  for (auto [r, c] : {std::pair{1, 1}, {1, 3}, {3, 1}, {3, 3}}) g.GameBoard[r][c] = BLACK_MAN;
  g.GameBoard[0][WHITE_COUNT] = 1;
  g.GameBoard[0][BLACK_COUNT] = 4;
  g.GameBoard[0][KING_ROW] = 2;
  g.GameBoard[0][KING_COL] = 2;
  g.MoveNumber = g.RoundNumber = 1;
  ResumeFrom(WriteSavedGameText());
  Terminal().StopWhenText("PRESS ANY KEY FOR NEXT GAME");
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(Shows(Terminal().Shown(), "DRAW IN GAME NUMBER 1 IN 1 ROUND (TIME:"));
  EXPECT_EQ(Game.MoveNumber, 1) << "no turn was passed";
  EXPECT_EQ(Files()[SCORES], " 1             0             0 \r\n");
}

TEST_F(WholeProgram, TwoComputersPlayGameAfterGameAskingOnlyBeforeTheFirst) {
  Files()[SETTINGS] = " 2 2 .1 1\r\n 3 4 2 0\r\n";
  ResumeFrom(testing::KingBesideTheEdgeGame());
  // WHITE's computer takes the way out; the next game follows a minute later by itself.
  double result_at = 0;
  Terminal().When(
      [&](const TextScreen& s) {
        result_at = vp->clock.Now();
        return Shows(s, "PRESS ANY KEY FOR NEXT GAME");
      },
      {});
  Terminal().When(
      [&](const TextScreen& s) {
        if (!Shows(s, "GAME:    2")) return false;
        EXPECT_NEAR(vp->clock.Now() - result_at, 60, 1.5);
        EXPECT_EQ(Files()[SCORES], " 0             1             0 \r\n");
        return true;
      },
      {VT::Key(FunctionKey(3))});
  // WHITE taken over for a moment to end the second game, then handed back.
  AbortGameAtMovePrompt();
  Terminal().WhenText("PRESS ANY KEY FOR NEXT GAME", {VT::Key(FunctionKey(3))});
  Terminal().StopWhen([](const TextScreen& s) {
    return Shows(s, "GAME:    3") && Shows(s, "F3:WHITE=CMP F4:BLACK=CMP");
  });
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(Shows(Terminal().Shown(), "GAME:    3"));
  EXPECT_EQ(Tones(432), 1) << "the level was asked only before the first game";
  EXPECT_EQ(Files()[SCORES], " 1             1             0 \r\n");
}

TEST_F(WholeProgram, CommandKeysWorkDuringTheGameAndTheirSettingsAreKept) {
  PressToBegin();
  // F3 during a question: the label changes both ways.
  Terminal().WhenText("WHITE HOME ROW AT BOTTOM", {VT::Key(FunctionKey(3))});
  Terminal().WhenText("F3:WHITE=CMP", {VT::Key(FunctionKey(3))});
  Terminal().WhenText("F3:WHITE=KBD", VT::Keys("2"));
  AnswerKing();
  AnswerLevel();
  // Sound off and on, BLACK to the keyboard and back.
  Terminal().WhenText("YOUR MOVE? ", {VT::Key(FunctionKey(2))});
  Terminal().WhenText("F2=SOUND", {VT::Key(FunctionKey(2)), VT::Key(FunctionKey(4))});
  Terminal().WhenText("F4:BLACK=KBD", {VT::Key(FunctionKey(4))});
  // Colours: WHITE cyan to magenta past BLACK's red; BLACK red to brown past magenta.
  Terminal().WhenText("F4:BLACK=CMP", {VT::Key(FunctionKey(6))});
  Terminal().When([](const TextScreen& s) { return AttrFg(s.AttrAt(24, 48)) == 5; },
                  {VT::Key(FunctionKey(9))});
  Terminal().When([](const TextScreen& s) { return AttrFg(s.AttrAt(24, 53)) == 6; },
                  {VT::Key(FunctionKey(7))});
  // Level: F7 at 1 stays, F8 stops at 9.
  std::vector<InputEvent> up(10, VT::Key(FunctionKey(8)));
  Terminal().WhenText("F7/F8=LEVEL (1)", up);
  // Thinking time: down to 0.1, up to 9.9.
  std::vector<InputEvent> down(12, VT::Key(ExtendedKey(SCAN_DOWN)));
  Terminal().WhenText("F7/F8=LEVEL (9)", down);
  std::vector<InputEvent> more(100, VT::Key(ExtendedKey(SCAN_UP)));
  Terminal().When([](const TextScreen& s) { return s.RowText(23).substr(76, 3) == "0.1"; }, more);
  Terminal().When([](const TextScreen& s) { return s.RowText(23).substr(76, 3) == "9.9"; },
                  {VT::Key(FunctionKey(10))});
  // The quit window: Ctrl+D three times, each answering no, the screen put back.
  TextScreen before;
  Terminal().When(
      [&](const TextScreen& s) {
        if (s.Border() != 2) return false;
        before = s;
        return true;
      },
      {VT::Key(F1)});
  for (int i = 0; i < 3; ++i) {
    Terminal().WhenText("QUIT?  ", {VT::Key(std::string(1, KEY_CTRL_D))});
    Terminal().When(
        [&, i](const TextScreen& s) {
          if (Shows(s, "QUIT?  ")) return false;
          EXPECT_EQ(Game.SearchDisplayMode, (i + 1) % 3);
          for (int row = 2; row <= 22; ++row) EXPECT_EQ(s.RowText(row), before.RowText(row));
          for (int row = 11; row <= 13; ++row) {
            for (int col = 35; col <= 45; ++col) {
              EXPECT_EQ(s.CellAt(row, col), before.CellAt(row, col));
            }
          }
          return true;
        },
        {VT::Key(F1)});
  }
  Terminal().WhenText("QUIT?  ", VT::Keys("Y"));
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(Terminal().ScriptDone());
  EXPECT_EQ(Game.Level, 9);
  EXPECT_EQ(Game.BorderColour, 2);
  EXPECT_EQ(Files()[SETTINGS].substr(0, 47), " 1             2             9.9           9 \r\n");
  EXPECT_EQ(Files()[SETTINGS].substr(47, 44), " 5             6             2             0");
  ASSERT_TRUE(Files().count(SAVED)) << "quit in mid-game saves it";
}

TEST_F(WholeProgram, ThinkTimeOneTenthIsWrittenWithoutALeadingZero) {
  AnswerAllQuestions();
  Terminal().WhenText("YOUR MOVE? ", std::vector<InputEvent>(9, VT::Key(ExtendedKey(SCAN_DOWN))));
  QuitAt("0.1 ");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Files()[SETTINGS].substr(0, 47), " 1             2             .1            1 \r\n");
}

TEST_F(WholeProgram, ClocksCountOnlyWhileAGameRuns) {
  Files()[SAVED] = testing::KingBesideTheEdgeGame();
  ResetProgramState();
  PressToBegin();
  AnswerHomeRow();
  // A long wait at the level question costs the game no time.
  Terminal().WhenText("DIFFICULTY LEVEL (", VT::Keys("1"), 20);
  Terminal().When(
      [](const TextScreen& s) {
        if (!Shows(s, "YOUR MOVE? ")) return false;
        EXPECT_EQ(Game.GameTime, 412);
        return true;
      },
      {});
  // Ten seconds on the move: the game, WHITE's and the move's clocks count.
  Terminal().Then(VT::Keys("2221"), 10);
  double game_time = 0;
  std::string time_of_day;
  Terminal().When(
      [&](const TextScreen& s) {
        if (!Shows(s, "PRESS ANY KEY FOR NEXT GAME")) return false;
        game_time = Game.GameTime;
        time_of_day = s.RowText(25).substr(71, 8);
        EXPECT_GE(game_time, 421);
        EXPECT_LE(game_time, 424);
        EXPECT_EQ(Game.SideTime[2], 212);
        return true;
      },
      {VT::Key(F1)}, 30);
  Terminal().When(
      [&](const TextScreen& s) {
        if (!Shows(s, "QUIT?  ")) return false;
        EXPECT_EQ(Game.GameTime, game_time) << "no game runs between games";
        EXPECT_NE(s.RowText(25).substr(71, 8), time_of_day) << "the time of day goes on";
        return true;
      },
      VT::Keys("Y"));
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(Terminal().ScriptDone());
}

TEST_F(WholeProgram, ClocksStandStillWhileTheInstructionsAreOpen) {
  Files()[SAVED] = testing::KingBesideTheEdgeGame();
  Files()["VELMORAN.DOC"] = "HOW TO PLAY\r\n";
  ResetProgramState();
  PressToBegin();
  AnswerHomeRow();
  AnswerLevel();
  double game_time = 0;
  Terminal().When(
      [&](const TextScreen& s) {
        game_time = Game.GameTime;
        return Shows(s, "YOUR MOVE? ");
      },
      {VT::Key(FunctionKey(5))});
  // A minute of reading: the time of day goes on, the game's clocks do not.
  std::string time_of_day;
  Terminal().When(
      [&](const TextScreen& s) {
        if (!Shows(s, "INSTRUCTIONS")) return false;
        time_of_day = s.RowText(25).substr(71, 8);
        return true;
      },
      {VT::Key(ESC)}, 60);
  Terminal().When(
      [&](const TextScreen& s) {
        if (Shows(s, "INSTRUCTIONS")) return false;
        EXPECT_LE(Game.GameTime, game_time + 1);
        EXPECT_LE(Game.SideTime[1], 201);
        EXPECT_LE(Game.MoveTime[1], 1);
        EXPECT_NE(s.RowText(25).substr(71, 8), time_of_day);
        return true;
      },
      {}, 0);
  // And they go on once the window is closed.
  QuitAt("YOUR MOVE? ");
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(Terminal().ScriptDone());
}

// The numbers at the board's right edge and below it, in cells nothing else uses: for
// either home row the rows read 1 to 9 from the top, as they are typed. The rows' stand
// in the closing blank of the last column, so that the column right of the board stays
// blank beside the countdown panel.
class BoardCoordinates : public WholeProgram,
                         public ::testing::WithParamInterface<std::tuple<bool, std::string>> {};

TEST_P(BoardCoordinates, AreShownDimAndNameTheSquaresTyped) {
  const auto& [colour, home_row] = GetParam();
  PressToBegin();
  AnswerHomeRow(home_row);
  AnswerKing();
  AnswerLevel();
  const uint8_t dim = colour ? MakeAttr(8, 1) : MakeAttr(7, 0);
  Terminal().When(
      [&](const TextScreen& s) {
        if (!Shows(s, "YOUR MOVE? ")) return false;
        for (int n = 1; n <= 9; ++n) {
          EXPECT_EQ(s.CellAt(2 * n + 2, 74), (ScreenCell{static_cast<uint8_t>('0' + n), dim}))
              << "row " << n;
          EXPECT_EQ(s.CellAt(21, 5 * n + 26), (ScreenCell{static_cast<uint8_t>('0' + n), dim}))
              << "column " << n;
        }
        // Everything else of those lines as the board, counts and message lines have it.
        for (int line = 3; line <= 21; ++line) {
          for (int col = 74; col <= 80; ++col) {
            if (col == 74 && line % 2 == 0) continue;
            EXPECT_EQ(s.CharAt(line, col), ' ') << line << "," << col;
          }
        }
        EXPECT_EQ(s.RowText(4).substr(25, 2), " 9");
        EXPECT_EQ(s.RowText(20).substr(25, 2), "16");
        EXPECT_EQ(s.RowText(21).substr(0, 28), std::string(28, ' '));
        return true;
      },
      VT::Keys("3532"));
  // The WHITE man labelled row 3, column 5 went to row 3, column 2 as labelled.
  Terminal().When(
      [&](const TextScreen& s) { return s.CharAt(8, 36) == 254 && s.CharAt(8, 51) == 219; },
      {VT::Key(F1)});
  Terminal().WhenText("QUIT?  ", VT::Keys("Y"));
  EXPECT_EQ(Run(colour ? "" : "M"), 0);
  EXPECT_TRUE(Terminal().ScriptDone());
}

INSTANTIATE_TEST_SUITE_P(ColourAndMonochromeBothWays, BoardCoordinates,
                         ::testing::Combine(::testing::Bool(), ::testing::Values("1", "2")));

// A short search and the wait after it: "!" typed while the computer moves is not lost.
TEST_F(WholeProgram, BangDuringAComputerMatchAtLevelOneAsksToAbort) {
  Files()[SETTINGS] = " 2 2 1 1\r\n 3 4 2 0\r\n";
  AnswerAllQuestions();
  Terminal().WhenText("BEST MOVE (1): ", VT::Keys("!"));
  Terminal().WhenText("ABORT GAME AND START ANOTHER (Y/N)? ", VT::Keys("Y"), 0.5);
  Terminal().StopWhenText("PRESS ANY KEY FOR NEXT GAME");
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(Shows(Terminal().Shown(), "DRAW IN GAME NUMBER 1 IN 1 ROUND (TIME:"));
  EXPECT_EQ(Files()[SCORES], " 1             0             0 \r\n");
}

// As on a PC text screen, the terminal's cursor shows where the answer goes while a
// prompt waits, and nowhere while nothing is asked.
TEST_F(WholeProgram, TheTextCursorShowsAtEveryPromptsInputAndNowhereElse) {
  struct Place {
    std::string prompt;
    int row, col;
  };
  std::vector<std::string> checked;
  const auto expect_cursor = [&](const Place& p) {
    // A prompt's tone plays before its wait begins: the cursor comes with the wait.
    return [&checked, p](const TextScreen& s) {
      if (!Shows(s, p.prompt) || !s.CursorShown()) return false;
      EXPECT_EQ(s.CursorRow(), p.row) << p.prompt;
      EXPECT_EQ(s.CursorCol(), p.col) << p.prompt;
      checked.push_back(p.prompt);
      return true;
    };
  };
  const auto expect_hidden = [&](const std::string& text) {
    return [&checked, text](const TextScreen& s) {
      if (!Shows(s, text)) return false;
      EXPECT_FALSE(s.CursorShown()) << text;
      checked.push_back(text);
      return true;
    };
  };
  PressToBegin();
  Terminal().When(expect_cursor({"WHITE HOME ROW AT BOTTOM (1) OR TOP (2) OF SCREEN? ", 6, 52}),
                  VT::Keys("2"));
  Terminal().When(expect_cursor({"PERMIT KING TO ASSIST IN CAPTURES (Y/N)? ", 3, 42}),
                  VT::Keys("N"));
  Terminal().When(expect_cursor({"DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)? ", 2, 39}), VT::Keys("1"));
  Terminal().When(expect_cursor({"YOUR MOVE? ", 2, 40}), {VT::Key(F1)});
  Terminal().When(expect_cursor({"QUIT?  ", 12, 43}), VT::Keys("N"));
  Terminal().When(expect_cursor({"YOUR MOVE? ", 2, 40}), VT::Keys("3532"));
  Terminal().When(expect_hidden("EVALS:"), {});
  Terminal().When(expect_cursor({"YOUR MOVE? ", 2, 40}), VT::Keys("!"));
  Terminal().When(expect_cursor({"ABORT GAME AND START ANOTHER (Y/N)? ", 2, 65}), VT::Keys("Y"),
                  0.5);
  Terminal().When(expect_hidden("PRESS ANY KEY FOR NEXT GAME"), {VT::Key(F1)});
  Terminal().WhenText("QUIT?  ", VT::Keys("Y"));
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(checked.size(), 10u);
}

TEST_F(WholeProgram, ASignalFromOutsideSavesTheRunningGameAndEnds) {
  AnswerAllQuestions();
  Terminal().WhenText("YOUR MOVE? ", {VT::QuitSignal()});
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(Files().count(SAVED));
  EXPECT_TRUE(Files().count(SETTINGS));
}

TEST_F(WholeProgram, AnUnwritableDiskChangesNoFileAndTheGameGoesOn) {
  const std::string settings = " 2 1 .5 3\r\n 5 6 7 0\r\n";
  Files()[SETTINGS] = settings;
  Files()[SCORES] = "garbage";
  vp->files.read_only = true;
  AnswerAllQuestions();
  AbortGameAtMovePrompt();  // BLACK is the keyboard side now
  Terminal().WhenText("PRESS ANY KEY FOR NEXT GAME", {VT::Key(" ")});
  QuitAt("WHITE HOME ROW AT BOTTOM");
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(Terminal().ScriptDone());
  EXPECT_EQ(Game.Tally[0], 1);
  EXPECT_EQ(Files()[SETTINGS], settings);
  EXPECT_EQ(Files()[SCORES], "garbage");
  EXPECT_EQ(Files().size(), 2u);
}

TEST_F(WholeProgram, UnreadableFilesStartWithTheDefaults) {
  Files()[SETTINGS] = " 2 2 9 9\r\n";
  Files()[SAVED] = testing::KingBesideTheEdgeGame();
  ResetProgramState();
  vp->files.unreadable = true;
  AnswerAllQuestions();
  Terminal().When(
      [](const TextScreen& s) {
        if (!Shows(s, "YOUR MOVE? ")) return false;
        EXPECT_EQ(s.RowText(24).substr(54, 25), "F3:WHITE=KBD F4:BLACK=CMP");
        EXPECT_EQ(s.RowText(1).substr(0, 36), "GAME:    1  ROUND:    1  MOVE:    1 ");
        return true;
      },
      {VT::Key(F1)});
  Terminal().WhenText("QUIT?  ", VT::Keys("Y"));
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(Terminal().ScriptDone());
}

// The opening position as a saved game, with the given changes made by `edit`.
template <typename Edit>
std::string SavedOpening(Edit edit) {
  ResetProgramState();
  NewGamePosition();
  Game.SideToMove = 1;
  Game.MoveNumber = 1;
  Game.RoundNumber = 1;
  edit(Game);
  return WriteSavedGameText();
}

TEST_F(WholeProgram, ASideWithoutALegalMoveLosesAtItsTurn) {
  ResumeFrom(SavedOpening([](GameState& g) {
    g.Rows = g.Cols = 5;
    g.ThroneRow = g.ThroneCol = 3;
    g.GameBoard = Position{};
    g.GameBoard[1][1] = BLACK_MAN;
    g.GameBoard[1][2] = g.GameBoard[2][1] = BLOCKED;
    g.GameBoard[3][3] = WHITE_KING;
    for (auto [r, c] : {std::pair{2, 3}, {3, 2}, {3, 4}, {4, 3}}) g.GameBoard[r][c] = BLOCKED;
    g.GameBoard[4][5] = WHITE_MAN;
  }));
  // WHITE moves; BLACK, boxed into its corner, then has no move and has lost.
  Terminal().WhenText("YOUR MOVE? ", VT::Keys("4555"));
  Terminal().StopWhenText("PRESS ANY KEY FOR NEXT GAME");
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(Shows(Terminal().Shown(), "WHITE WINS GAME NUMBER 1 IN 1 ROUND (TIME:"));
  EXPECT_EQ(Game.GameBoard[5][5], WHITE_MAN);
  EXPECT_EQ(Game.MoveNumber, 2) << "the game ended at BLACK's turn";
  EXPECT_EQ(Files()[SCORES], " 0             1             0 \r\n");
  EXPECT_EQ(Files().count(SAVED), 0u);
}

TEST_F(WholeProgram, AKingWalledInOnTheThroneLosesAtWhitesTurn) {
  ResumeFrom(testing::WalledInKingGame());
  Terminal().StopWhenText("PRESS ANY KEY FOR NEXT GAME");
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(Shows(Terminal().Shown(), "BLACK WINS GAME NUMBER 1 IN 40 ROUNDS (TIME:"));
  EXPECT_FALSE(Shows(Terminal().Shown(), "YOUR MOVE? ")) << "WHITE had nothing to enter";
  EXPECT_EQ(Game.MoveNumber, 79) << "no turn was played";
  EXPECT_EQ(Files()[SCORES], " 0             0             1 \r\n");
  EXPECT_EQ(Files().count(SAVED), 0u);
}

// A king and a BLACK man that can each only step to one square and back again.
std::string ShufflingGame() {
  return SavedOpening([](GameState& g) {
    g.Rows = g.Cols = 5;
    g.ThroneRow = g.ThroneCol = 3;
    g.GameBoard = Position{};
    g.GameBoard[3][3] = WHITE_KING;
    for (auto [r, c] : {std::pair{2, 3}, {4, 3}, {3, 2}, {2, 4}, {4, 4}, {3, 5}}) {
      g.GameBoard[r][c] = BLOCKED;
    }
    g.GameBoard[1][1] = BLACK_MAN;
    g.GameBoard[2][1] = g.GameBoard[2][2] = g.GameBoard[1][3] = BLOCKED;
  });
}

TEST_F(WholeProgram, TwoComputersDrawAsSoonAsAPositionRepeats) {
  Files()[SETTINGS] = " 2 2 .1 1\r\n 3 4 2 0\r\n";
  ResumeFrom(ShufflingGame());
  Terminal().StopWhenText("PRESS ANY KEY FOR NEXT GAME");
  EXPECT_EQ(Run(), -1);
  // Four moves bring back the first position recorded; the fifth repeats it.
  EXPECT_TRUE(Shows(Terminal().Shown(), "DRAW IN GAME NUMBER 1 IN 3 ROUNDS (TIME:"));
  EXPECT_EQ(Game.MoveNumber, 5);
  EXPECT_EQ(Files()[SCORES], " 1             0             0 \r\n");
  EXPECT_EQ(Files().count(SAVED), 0u);
}

TEST_F(WholeProgram, WithAPersonPlayingARepeatedPositionGoesOn) {
  ResumeFrom(ShufflingGame());
  // WHITE's empty prompt (its message line is line 2) in round r.
  const auto prompt_in_round = [](int round) {
    return [round](const TextScreen& s) {
      const std::string header = "ROUND:    " + std::to_string(round) + "  ";
      return s.RowText(1).find(header) != std::string::npos &&
             s.RowText(2).substr(28, 13) == "YOUR MOVE?   ";
    };
  };
  int round = 1;
  for (const char* move : {"3334", "3433", "3334", "3433"}) {
    Terminal().When(prompt_in_round(round++), VT::Keys(move));
  }
  Terminal().When(prompt_in_round(5), {VT::Key(F1)});
  Terminal().WhenText("QUIT?  ", VT::Keys("Y"));
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(Terminal().ScriptDone());
  EXPECT_EQ(Files().count(SAVED), 1u) << "the game was still running";
}

TEST_F(WholeProgram, ADeclinedDrawEndsOnTheDeclinersTurnAtTheDeadline) {
  ResumeFrom(SavedOpening([](GameState& g) {
    g.MoveNumber = 15;
    g.RoundNumber = 8;
    g.DrawCountdown = -1;
    g.DrawCountdownSide = 2;
    g.DrawDeadline = 8;
    g.DrawPieceCounts = {0, 9, 16};
  }));
  // WHITE's own turn at the deadline does not end it; BLACK's, the decliner's, does.
  Terminal().WhenText("YOUR MOVE? ", VT::Keys("3531"));
  Terminal().StopWhenText("PRESS ANY KEY FOR NEXT GAME");
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(Shows(Terminal().Shown(), "DRAW IN GAME NUMBER 1 IN 8 ROUNDS (TIME:"));
  EXPECT_EQ(Game.MoveNumber, 16) << "BLACK's turn, the sixteenth, was played before the draw";
  EXPECT_EQ(Files()[SCORES], " 1             0             0 \r\n");
}

// The countdown decides only games still running: a resignation at the deadline is a loss.
TEST_F(WholeProgram, AResignationAtTheDrawDeadlineLosesTheGame) {
  ResumeFrom(SavedOpening([](GameState& g) {
    g.MoveNumber = 15;
    g.RoundNumber = 8;
    g.DrawCountdown = -1;
    g.DrawCountdownSide = 1;
    g.DrawDeadline = 8;
    g.DrawPieceCounts = {0, 9, 16};
  }));
  Terminal().WhenText("YOUR MOVE? ", VT::Keys("R"));
  // Answers after the question's tones, which AskYesNo's flush would otherwise eat.
  Terminal().WhenText("RESIGN (Y/N)? ", VT::Keys("Y"), 0.5);
  Terminal().WhenText("ARE YOU SURE (Y/N)? ", VT::Keys("Y"));
  Terminal().StopWhenText("PRESS ANY KEY FOR NEXT GAME");
  EXPECT_EQ(Run(), -1);
  EXPECT_TRUE(Shows(Terminal().Shown(), "BLACK WINS GAME NUMBER 1 IN 8 ROUNDS (TIME:"));
  EXPECT_EQ(Files()[SCORES], " 0             0             1 \r\n");
}

// The saved game carries no positions of its history, so right after a resume nothing
// counts as repeated: a computer far ahead still refuses a draw.
TEST_F(WholeProgram, AResumedGameSeesNoRepetitionBeforeItsFirstMove) {
  ResumeFrom(SavedOpening([](GameState& g) {
    g.MoveNumber = 15;
    g.RoundNumber = 8;
    g.HistorySlot() = 4;
    // Four of WHITE's men gone: BLACK stands far ahead.
    for (auto [r, c] : {std::pair{3, 5}, {7, 5}, {5, 3}, {5, 7}}) g.GameBoard[r][c] = EMPTY;
    g.GameBoard[0][WHITE_COUNT] = 5;
  }));
  Terminal().WhenText("YOUR MOVE? ", VT::Keys("D"));
  Terminal().WhenText("OFFER A DRAW (Y/N)? ", VT::Keys("Y"));
  Terminal().StopWhen(
      [](const TextScreen& s) { return Shows(s, "I REFUSE") || Shows(s, "I ACCEPT"); });
  EXPECT_EQ(Run(), -1);
  EXPECT_GE(Game.SideScore[2] - Game.SideScore[1], 150) << "BLACK, the computer, leads";
  EXPECT_TRUE(Shows(Terminal().Shown(), "I REFUSE"));
}

// A declined draw's panel right of the board keeps a blank column between itself and the
// row numbers, on every line of it, also after the computer's moves have redrawn the board:
// the numbers of the rows on its lines give way while it stands.
TEST_F(WholeProgram, TheCountdownPanelStandsApartFromTheRowNumbers) {
  ResumeFrom(SavedOpening([](GameState& g) {
    g.MoveNumber = 3;
    g.RoundNumber = 2;
    g.DrawCountdown = -1;
    g.DrawCountdownSide = 2;
    g.DrawDeadline = 12;
    g.DrawPieceCounts = {0, 9, 16};
  }));
  Terminal().WhenText("YOUR MOVE? ", VT::Keys("3531"));
  Terminal().When(
      [](const TextScreen& s) {
        if (s.RowText(1).find("ROUND:    3") == std::string::npos || !Shows(s, "YOUR MOVE? ")) {
          return false;
        }
        for (const auto& [line, panel] : std::vector<std::pair<int, std::string>>{
                 {10, "DRAW  "}, {11, "IN    "}, {12, "    9 "}, {13, "  ( 7)"}}) {
          EXPECT_EQ(s.RowText(line).substr(74, 6), panel) << "line " << line;
          EXPECT_EQ(s.CharAt(line, 74), ' ') << "line " << line;
        }
        // The rows on the panel's lines give way; the others keep their numbers, and the
        // board's own closing blanks stay blank.
        EXPECT_EQ(s.CharAt(8, 74), '3');
        EXPECT_EQ(s.CharAt(14, 74), '6');
        EXPECT_EQ(s.CharAt(10, 73), ' ');
        EXPECT_EQ(s.CharAt(12, 73), ' ');
        return true;
      },
      {VT::Key(F1)});
  Terminal().WhenText("QUIT?  ", VT::Keys("Y"));
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(Terminal().ScriptDone());
}

// Between two computers each line keeps the count of its side's last search; the question
// Esc asks stands on the other side's line, and not beside that side's old count.
TEST_F(WholeProgram, TheBestMoveQuestionDoesNotStandBesideAnOldCount) {
  // The least thinking time holds the best line on the screen while Esc comes.
  Files()[SETTINGS] = " 2 2 3 1\r\n 3 4 2 0\r\n";
  AnswerAllQuestions();
  Terminal().When(
      [](const TextScreen& s) {
        return s.RowText(1).find("PLAYER: BLACK") != std::string::npos &&
               s.RowText(2).starts_with("EVALS:") && s.RowText(22).starts_with("EVALS:") &&
               s.RowText(22).substr(28, 11) == "BEST MOVE (";
      },
      {VT::Key(ESC)});
  bool asked = false;
  Terminal().When(
      [&](const TextScreen& s) {
        if (s.RowText(2).substr(28, 32) != "ACCEPT CURRENT BEST MOVE (Y/N)? ") return false;
        asked = true;
        EXPECT_EQ(s.RowText(2).substr(0, 28), std::string(28, ' '));
        EXPECT_TRUE(s.RowText(22).starts_with("EVALS:")) << "BLACK's own count stays";
        return true;
      },
      VT::Keys("Y"));
  QuitAt("PLAYER: WHITE");
  // A quit in WHITE's least thinking time lets its move be played first, and shown for
  // the thinking time.
  Terminal().SetLinger(10);
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(Terminal().ScriptDone());
}

// The computer's answer to a draw offer takes the place of its last move's announcement;
// once the answer goes, no bare count of that search is left on its line.
TEST_F(WholeProgram, NoBareCountStaysAfterTheAnswerToADrawOffer) {
  ResumeFrom(SavedOpening([](GameState& g) {
    // Four of WHITE's men gone: BLACK stands far ahead and refuses.
    for (auto [r, c] : {std::pair{3, 5}, {7, 5}, {5, 3}, {5, 7}}) g.GameBoard[r][c] = EMPTY;
    g.GameBoard[0][WHITE_COUNT] = 5;
  }));
  Terminal().WhenText("YOUR MOVE? ", VT::Keys("4543"));
  // BLACK has searched and announced its move on line 22 when WHITE is asked again.
  Terminal().When(
      [](const TextScreen& s) {
        return s.RowText(1).find("ROUND:    2") != std::string::npos && Shows(s, "YOUR MOVE? ") &&
               s.RowText(22).starts_with("EVALS:");
      },
      VT::Keys("D"));
  Terminal().WhenText("OFFER A DRAW (Y/N)? ", VT::Keys("Y"));
  bool refused = false;
  Terminal().When(
      [&](const TextScreen& s) {
        if (s.RowText(22).substr(28, 8) != "I REFUSE") return false;
        refused = true;
        EXPECT_EQ(s.RowText(22).substr(0, 28), std::string(28, ' '));
        return true;
      },
      {});
  Terminal().When(
      [&](const TextScreen& s) {
        if (!refused || s.RowText(2).substr(28, 11) != "YOUR MOVE? ") return false;
        EXPECT_EQ(s.RowText(22), std::string(80, ' '));
        return true;
      },
      {VT::Key(F1)});
  Terminal().WhenText("QUIT?  ", VT::Keys("Y"));
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(refused);
  EXPECT_TRUE(Terminal().ScriptDone());
}

// A quit asked for while a dialog was open, whose answer then ends the game: the game is
// over, so it is counted and not saved for the next start.
TEST_F(WholeProgram, AQuitDuringAResignationThatEndsTheGameKeepsNoSavedGame) {
  AnswerAllQuestions();
  Terminal().WhenText("YOUR MOVE? ", VT::Keys("R"));
  Terminal().WhenText("RESIGN (Y/N)? ", {VT::Key(F1)}, 0.5);
  Terminal().WhenText("QUIT?  ", VT::Keys("Y"));
  Terminal().Then(VT::Keys("Y"), 0.5);
  Terminal().WhenText("ARE YOU SURE (Y/N)? ", VT::Keys("Y"));
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(Terminal().ScriptDone());
  EXPECT_FALSE(Files().count(SAVED));
  EXPECT_EQ(Files()[SCORES], " 0             0             1 \r\n");
}

TEST_F(WholeProgram, MonochromeAndSilentFromTheCommandLine) {
  AnswerAllQuestions();
  Terminal().When(
      [this](const TextScreen& s) {
        if (!Shows(s, "YOUR MOVE? ")) return false;
        EXPECT_FALSE(s.ColourOutput());
        EXPECT_EQ(s.AttrAt(25, 1), MakeAttr(7, 0));
        EXPECT_EQ(s.RowText(25).substr(8, 8), "F2=SOUND");
        EXPECT_TRUE(vp->speaker.Log().empty()) << "no sound at all";
        return true;
      },
      {VT::Key(FunctionKey(2))});
  QuitAt("F2=MUTE ");
  EXPECT_EQ(Run("/ms"), 0);
  EXPECT_EQ(Tones(1900), 1) << "F2 turned the sound on";
}

TEST(GameResult, TextsCarryTheirNumbers) {
  struct Case {
    int winner, game, rounds;
    double time;
    const char* text;
  };
  const Case cases[] = {
      {1, 3, 17, 412, "WHITE WINS GAME NUMBER 3 IN 17 ROUNDS (TIME: 412 SEC)"},
      {0, 1, 1, 9, "DRAW IN GAME NUMBER 1 IN 1 ROUND (TIME: 9 SEC)"},
      {2, 12, 2, 0, "BLACK WINS GAME NUMBER 12 IN 2 ROUNDS (TIME: 0 SEC)"},
  };
  for (const Case& c : cases) {
    ResetProgramState();
    Game.Winner = static_cast<int16_t>(c.winner);
    Game.GameNumber = static_cast<int16_t>(c.game);
    Game.RoundNumber = static_cast<int16_t>(c.rounds);
    Game.GameTime = c.time;
    EXPECT_EQ(ResultText(), c.text);
  }
}

TEST(GameResult, CentringColumnRoundsHalvesToEven) {
  EXPECT_EQ(CentringColumn(27), 28);  // "PRESS ANY KEY FOR NEXT GAME"
  EXPECT_EQ(CentringColumn(26), 28);
  EXPECT_EQ(CentringColumn(53), 14);
  EXPECT_EQ(CentringColumn(46), 18);
}

// A hand-edited saved game with counters at their top and times no game reaches: the
// counters stay at 32767 instead of turning negative, the clocks show the most their
// fields hold, and the file written at the quit keeps what the record held.
TEST_F(WholeProgram, CountersAndTimesPastTheScreenAreShownClippedAndKept) {
  ReadSavedGameText(testing::KingBesideTheEdgeGame());
  Game.MoveNumber = 32766;
  Game.RoundNumber = 32767;
  Game.GameTime = 1e300;
  Game.SideTime = {0, 1e300, 1e300};
  const std::string edited = WriteSavedGameText();
  ResumeFrom(edited);
  Terminal().WhenText("YOUR MOVE? ", VT::Keys("2223"));
  bool checked = false;
  Terminal().When(
      [&](const TextScreen& s) {
        if (s.RowText(1).find("PLAYER: WHITE") == std::string::npos || !Shows(s, "YOUR MOVE? ") ||
            Game.GameBoard[2][3] != WHITE_KING) {
          return false;
        }
        EXPECT_EQ(s.RowText(1).substr(0, 36), "GAME:    1  ROUND:32767  MOVE:32767 ");
        EXPECT_EQ(s.RowText(23).substr(34, 36), "WHITE:9999999 SEC  BLACK:9999999 SEC");
        EXPECT_EQ(s.RowText(25).substr(62, 8), "99:59:59");
        checked = true;
        return true;
      },
      {VT::Key(F1)});
  Terminal().WhenText("QUIT?  ", VT::Keys("Y"));
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(checked);
  ResetProgramState();
  ASSERT_TRUE(ReadSavedGameText(Files()[SAVED]).ok);
  EXPECT_EQ(Game.MoveNumber, 32767);
  EXPECT_EQ(Game.RoundNumber, 32767);
  EXPECT_EQ(Game.GameTime, 1e300);
  EXPECT_EQ(Game.SideTime[1], 1e300);
}

// The result of such a game gives its time as the game clock would: at most 99:59:59.
TEST_F(WholeProgram, TheResultOfAGamePastTheClockGivesTheClocksTime) {
  ReadSavedGameText(testing::KingBesideTheEdgeGame());
  Game.GameTime = 1e300;
  ResumeFrom(WriteSavedGameText());
  Terminal().WhenText("YOUR MOVE? ", VT::Keys("2221"));
  Terminal().StopWhenText("PRESS ANY KEY FOR NEXT GAME");
  EXPECT_EQ(Run(), -1);
  EXPECT_NE(Terminal().Shown().RowText(22).find(
                "WHITE WINS GAME NUMBER 1 IN 8 ROUNDS (TIME: 359999 SEC)"),
            std::string::npos)
      << Terminal().Shown().RowText(22);
}

}  // namespace
}  // namespace velmoran
