// A request to end the program from outside (a signal, Ctrl+C, the terminal gone) while
// any dialog or wait is open: the wait gives up at once and the program ends as a
// confirmed quit would, with the game saved at its turn boundary, the tallies and
// settings written. At the game end the result is counted first.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "platform/key_codes.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "shell/main_loop.h"
#include "shell/program_state.h"
#include "shell/saved_game.h"

namespace velmoran {
namespace {

using VT = VirtualTerminal;

constexpr const char* SETTINGS = "VELMORAN.SET";
constexpr const char* SCORES = "VELMORAN.SCR";
constexpr const char* SAVED = "VELMORAN.TMP";
const std::string NO_TALLIES = " 0             0             0 \r\n";

class QuitFromOutside : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    vp.Install();
    vp.terminal.SetTimeLimit(3600);
  }

  // The program's exit status, or -1 when it was still waiting when the script ran out.
  int Run() {
    try {
      Main("");
    } catch (const sys::ProgramEnded& ended) {
      return ended.status;
    } catch (const ScriptFinished&) {
      return -1;
    }
  }

  void UpToTheFirstMove(const std::string& level = "1") {
    vp.terminal.WhenText("PRESS SPACE BAR TO BEGIN-", {VT::Key(" ")}, 0.2);
    vp.terminal.WhenText("WHITE HOME ROW AT BOTTOM (1) OR TOP (2) OF SCREEN? ", VT::Keys("2"));
    vp.terminal.WhenText("PERMIT KING TO ASSIST IN CAPTURES (Y/N)? ", VT::Keys("N"));
    vp.terminal.WhenText("DIFFICULTY LEVEL (", VT::Keys(level));
  }
  void At(const std::string& text, std::vector<InputEvent> events) {
    vp.terminal.WhenText(text, std::move(events));
  }
  void SignalAt(const std::string& text) { At(text, {VT::QuitSignal()}); }

  // The record as the saved game gives it back.
  GameState SavedGame() {
    const GameState kept = Game;
    EXPECT_TRUE(ReadSavedGameText(vp.files.files[SAVED]).ok);
    const GameState saved = Game;
    Game = kept;
    return saved;
  }

  VirtualPlatform vp;
};

// A step of the way to a wait: when `text` shows, these events.
struct Step {
  std::string text;
  std::vector<InputEvent> events;
};

struct OpenWait {
  const char* name;
  std::vector<Step> way;  // from the first "YOUR MOVE? "
  const char* shows;      // the wait's text; "" to signal half a second after the way
};

void PrintTo(const OpenWait& w, std::ostream* os) {
  *os << w.name;
}

class EveryWait : public QuitFromOutside, public ::testing::WithParamInterface<OpenWait> {};

// Each wait, met at the first move of a game: the program ends, the game is saved as it
// stood when the move was asked for, and no question counted as answered.
TEST_P(EveryWait, GivesUpAndTheGameIsSaved) {
  vp.files.installed["VELMORAN.DOC"] = "THE INSTRUCTIONS\r\n";
  UpToTheFirstMove();
  for (const Step& step : GetParam().way) vp.terminal.WhenText(step.text, step.events, 0.3);
  if (std::string(GetParam().shows).empty()) {
    vp.terminal.Then({VT::QuitSignal()}, 0.5);
  } else {
    SignalAt(GetParam().shows);
  }
  ASSERT_EQ(Run(), 0) << vp.terminal.Shown().RowText(22);
  ASSERT_TRUE(vp.files.files.count(SAVED));
  EXPECT_TRUE(vp.files.files.count(SETTINGS));
  EXPECT_EQ(vp.files.files[SCORES], NO_TALLIES);
  const GameState saved = SavedGame();
  EXPECT_EQ(saved.MoveNumber, 1);
  EXPECT_EQ(saved.SideToMove, 1);
  EXPECT_FALSE(saved.DrawCountdown);
  EXPECT_EQ(saved.GameBoard, Game.GameBoard);
}

const std::string MOVE = "YOUR MOVE? ";

INSTANTIATE_TEST_SUITE_P(
    Waits, EveryWait,
    ::testing::Values(
        OpenWait{"instructions", {{MOVE, {VT::Key(FunctionKey(5))}}}, "HIT SPACE BAR TO SCROLL"},
        OpenWait{"quit_window", {{MOVE, {VT::Key(FunctionKey(1))}}}, "QUIT?"},
        OpenWait{"offer_a_draw", {{MOVE, VT::Keys("D")}}, "OFFER A DRAW (Y/N)? "},
        // BLACK played from the keyboard too: the reply is asked on the same line.
        OpenWait{"accept_a_draw",
                 {{MOVE, {VT::Key(FunctionKey(4)), VT::Key("D")}},
                  {"OFFER A DRAW (Y/N)? ", VT::Keys("Y")}},
                 "ACCEPT A DRAW (Y/N)? "},
        OpenWait{"resign", {{MOVE, VT::Keys("R")}}, "RESIGN (Y/N)? "},
        OpenWait{"are_you_sure",
                 {{MOVE, VT::Keys("R")}, {"RESIGN (Y/N)? ", VT::Keys("Y")}},
                 "ARE YOU SURE (Y/N)? "},
        OpenWait{"abort", {{MOVE, VT::Keys("!")}}, "ABORT GAME AND START ANOTHER (Y/N)? "},
        // A button pressed on a square and held: the entry waits for its release.
        OpenWait{"mouse_button_held", {{MOVE, {VT::Press(8, 31)}}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The computer's single-step search waits for a key after every move it tries.
TEST_F(QuitFromOutside, SingleStepSearchGivesUpAndTheTurnIsSaved) {
  UpToTheFirstMove();
  // Ctrl+D in the quit window twice: the search display, then single steps.
  for (int i = 0; i < 2; ++i) {
    At("YOUR MOVE? ", {VT::Key(FunctionKey(1))});
    At("QUIT?", {VT::Key(std::string(1, KEY_CTRL_D))});
  }
  vp.terminal.When([](const TextScreen&) { return Game.SearchDisplayMode == 2; }, VT::Keys("3531"),
                   0.5);
  SignalAt(" -> ");  // a move tried, shown until a key is pressed
  ASSERT_EQ(Run(), 0) << [&] {
    std::string all;
    for (int r = 1; r <= 25; ++r) all += vp.terminal.Shown().RowText(r) + "\n";
    return all + std::to_string(Game.SearchDisplayMode);
  }();
  ASSERT_TRUE(vp.files.files.count(SAVED));
  const GameState saved = SavedGame();
  EXPECT_EQ(saved.MoveNumber, 2);
  EXPECT_EQ(saved.SideToMove, 2);
}

// The end of a game runs on to the saved tallies before the program ends: the finished
// game is counted and not resumed.
TEST_F(QuitFromOutside, WhileTheResultShowsTheGameIsCountedFirst) {
  vp.files.files[SAVED] = "";
  UpToTheFirstMove();
  vp.terminal.WhenText("YOUR MOVE? ", VT::Keys("R"), 0.3);
  vp.terminal.WhenText("RESIGN (Y/N)? ", VT::Keys("Y"), 0.3);
  vp.terminal.WhenText("ARE YOU SURE (Y/N)? ", VT::Keys("Y"), 0.3);
  SignalAt("BLACK WINS GAME NUMBER 1");
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(vp.files.files[SCORES], " 0             0             1 \r\n");
  EXPECT_FALSE(vp.files.files.count(SAVED));
}

// Between games there is nothing to finish: the program ends at once, nothing saved.
TEST_F(QuitFromOutside, BeforeTheNextGameEndsAtOnce) {
  UpToTheFirstMove();
  At("YOUR MOVE? ", VT::Keys("!"));
  At("ABORT GAME AND START ANOTHER (Y/N)? ", VT::Keys("Y"));
  SignalAt("PRESS ANY KEY FOR NEXT GAME");
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(vp.files.files[SCORES], " 1             0             0 \r\n");
  EXPECT_FALSE(vp.files.files.count(SAVED));
}

// A quit while the computer's move is already found: in the wait for the least thinking
// time, or confirmed while the best move is offered and then accepted. The move is played
// first (the wait ends at once), and the game is saved at the turn boundary after it.
struct QuitAfterTheMove {
  const char* name;
  std::vector<Step> way;  // from the first "YOUR MOVE? "
};

void PrintTo(const QuitAfterTheMove& q, std::ostream* os) {
  *os << q.name;
}

class QuitWhileTheMoveIsFound : public QuitFromOutside,
                                public ::testing::WithParamInterface<QuitAfterTheMove> {};

TEST_P(QuitWhileTheMoveIsFound, PlaysItAndSavesTheGameAfterIt) {
  UpToTheFirstMove();
  // A long least thinking time: the keys come while the computer waits for it.
  // Cursor up lengthens it by a tenth of a second.
  vp.terminal.WhenText("YOUR MOVE? ", std::vector<InputEvent>(25, VT::Key(ExtendedKey(SCAN_UP))),
                       0.1, 0.05);
  vp.terminal.When([](const TextScreen&) { return Game.MinThinkTime > 2.5f; }, VT::Keys("3531"),
                   0.2);
  double asked_at = -1;
  for (const Step& step : GetParam().way) {
    vp.terminal.When(
        [&, text = step.text](const TextScreen& s) {
          bool shown = false;
          for (int row = 1; row <= TextScreen::ROWS; ++row) {
            shown = shown || s.RowText(row).find(text) != std::string::npos;
          }
          if (!shown) return false;
          if (asked_at < 0) asked_at = vp.clock.Now();
          return true;
        },
        step.events, 0.2, 0.2);
  }
  double played_at = -1;
  vp.terminal.When(
      [&](const TextScreen&) {
        if (Game.HistorySlot() < 2) return false;
        played_at = vp.clock.Now();
        return true;
      },
      {});
  vp.terminal.SetLinger(10);  // the closing notice of a quit from the keyboard
  ASSERT_EQ(Run(), 0) << [&] {
    std::string all;
    for (int r = 1; r <= TextScreen::ROWS; ++r) all += vp.terminal.Shown().RowText(r) + "\n";
    return all;
  }();
  ASSERT_TRUE(vp.files.files.count(SAVED));
  const GameState saved = SavedGame();
  EXPECT_EQ(saved.SideToMove, WHITE);
  EXPECT_EQ(saved.MoveNumber, 3);
  EXPECT_EQ(saved.GameBoard, Game.GameBoard);
  EXPECT_EQ(Game.HistorySlot(), 2);  // both moves recorded
  ASSERT_GE(asked_at, 0);
  ASSERT_GE(played_at, 0);
  // The announced move is still shown for the thinking time (a quit from outside cuts that
  // short too); the rest of the least thinking time is not waited.
  EXPECT_LT(played_at - asked_at, 2 * 3.5 - 1.5) << "the rest of the thinking time is waited";
}

INSTANTIATE_TEST_SUITE_P(
    Quits, QuitWhileTheMoveIsFound,
    ::testing::Values(
        QuitAfterTheMove{"signal_in_the_least_thinking_time", {{"EVALS:", {VT::QuitSignal()}}}},
        QuitAfterTheMove{"f1_in_the_least_thinking_time",
                         {{"EVALS:", {VT::Key(FunctionKey(1))}}, {"QUIT?", VT::Keys("Y")}}},
        QuitAfterTheMove{"f1_while_the_best_move_is_offered_then_yes",
                         {{"EVALS:", {VT::Key(std::string(1, KEY_ESC))}},
                          {"ACCEPT CURRENT BEST MOVE (Y/N)? ", {VT::Key(FunctionKey(1))}},
                          {"QUIT?", VT::Keys("Y")},
                          {"ACCEPT CURRENT BEST MOVE (Y/N)? ", VT::Keys("Y")}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct LateRequest {
  const char* name;
  std::vector<InputEvent> at_move;
  double spacing;
  bool again_in_notice;  // a (further) request once the closing notice shows
};

void PrintTo(const LateRequest& r, std::ostream* os) {
  *os << r.name;
}

class SecondRequest : public QuitFromOutside, public ::testing::WithParamInterface<LateRequest> {};

// A second request while the exit runs, or two at once, only hurries the exit: every
// file is still written, and the closing notice (a second and a half) is cut short.
TEST_P(SecondRequest, OnlyHurriesTheExit) {
  UpToTheFirstMove();
  double asked_at = -1;
  vp.terminal.When(
      [&](const TextScreen& s) {
        if (s.RowText(2).find("YOUR MOVE? ") == std::string::npos) return false;
        asked_at = vp.clock.Now();
        return true;
      },
      GetParam().at_move, 0.1, GetParam().spacing);
  if (GetParam().again_in_notice) {
    vp.terminal.WhenText("THANK YOU FOR PLAYING", {VT::QuitSignal()}, 0.1);
  }
  ASSERT_EQ(Run(), 0);
  EXPECT_TRUE(vp.files.files.count(SAVED));
  EXPECT_TRUE(vp.files.files.count(SETTINGS));
  EXPECT_EQ(vp.files.files[SCORES], NO_TALLIES);
  ASSERT_GE(asked_at, 0);
  EXPECT_LT(vp.clock.Now() - asked_at, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, SecondRequest,
    ::testing::Values(LateRequest{"two_at_once", {VT::QuitSignal(), VT::QuitSignal()}, 0, false},
                      LateRequest{"one_in_the_closing_notice", {VT::QuitSignal()}, 0, true},
                      LateRequest{
                          "after_F1_and_Y", {VT::Key(FunctionKey(1)), VT::Key("Y")}, 0.2, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmoran
