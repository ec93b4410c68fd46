// What the search shows: move texts, the announcement, the monitor lines of display
// modes 1 and 2, the evaluation count and the best line.
#include "play/search_monitor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "display/board_display.h"
#include "display/screen_map.h"
#include "play/computer_turn.h"
#include "play/game_board_drawing.h"
#include "play/game_board_view.h"
#include "play/game_palette.h"
#include "play/game_search.h"
#include "rules/history.h"
#include "shell/program_state.h"
#include "support/display_setup.h"
#include "support/screen_assertions.h"
#include "support/search_probe.h"
#include "support/search_scenario.h"

namespace velmoran {
namespace {

using testing::CellsInColours;
using testing::CellText;

// Runs real searches and single display calls on a test machine and compares the screen cells they
// leave with texts built here. SetUp gives each test a reset program state, the new-game position
// with WHITE to move and a fixed random seed; a test then sets its options in Game before it calls
// RunSearch. RunSearch hands the search a monitor tied to probe_, so expected plies, bounds and
// counts come from the probe while the actual text comes from sys::Screen(). StepUntil stops such
// a search midway and leaves both as they were at that wait.
constexpr int BLUE = 1;

// Text beyond 127 characters would be cut off; the longest line built here has 45. The values go
// through C varargs, so pass numbers and C strings, not std::string.
std::string Printf(const char* format, auto... values) {
  char text[128];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

class MonitorScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    testing::UseDisplay(true);
    machine_.Install();
    NewGamePosition();
    Game.SideToMove = WHITE;
    Game.MinThinkTime = 0.1f;
    ClearHistory(Game.History, Game.Rows, Game.Cols);
    SeedRandom(4);
  }

  // Clears Valid first, so that a Valid of 1 afterwards comes from this search and not from an
  // earlier one. Side, scores and display mode must be set before the call, because the search has
  // ended when it returns.
  void RunSearch(int level) {
    Game.Level = static_cast<int16_t>(level);
    Game.StopSearch = false;
    Game.ChosenMove.Valid = 0;
    LoadGamePosition();
    SearchMonitor monitor(&probe_);
    SearchBestMove(monitor);
  }

  // Single-step mode: answers every wait until `until` holds there, then stops.
  void StepUntil(testing::SearchTerminal::Condition until, int level) {
    Game.SearchDisplayMode = 2;
    machine_.terminal.StepUntil(std::move(until));
    // The stop arrives as an exception out of SearchBestMove, so no finished result may be read
    // from Game afterwards. A search that ends normally, without meeting the condition, fails
    // here.
    EXPECT_THROW(RunSearch(level), ScriptFinished);
  }

  // The monitor line of the move being tried at ply p, formatted independently.
  std::string TriedMoveLine(int p) const {
    const SearchProgress& pr = probe_.progress;
    const MoveRecord& move = pr.tried[p];
    // WHITE's move 1 of 40 at ply 1 from 3,5 to 3,8, with rows shown as stored, gives "W 1  1/40 3
    // 5 -> 3 8 T": 22 characters, as long as index and count have at most two digits.
    return Printf("%s%2d %2d/%2d %d %d -> %d %d T", pr.side[p] == WHITE ? "W" : "B", p,
                  pr.move_index[p], pr.move_count[p], DisplayRow(GameBoardView(), move.FromRow),
                  move.FromCol, DisplayRow(GameBoardView(), move.ToRow), move.ToCol);
  }

  testing::SearchRig machine_;
  // Belongs to the fixture, not to RunSearch, so it can still be read after ScriptFinished has
  // unwound the search and its local monitor.
  testing::SearchProbe probe_;
};

TEST_F(MonitorScreen, MoveTextsAreWrittenInThePlayersRows) {
  struct Case {
    bool home_at_bottom;
    int fr, fc, tr, tc;
    const char* text;
  };
  // With the home edge at the bottom of nine rows, row r is written as 10 - r: 3 becomes 7 and 1
  // becomes 9. The last case starts off the board, and its row 0 and column -1 are both written as
  // 0.
  for (const Case& c : {Case{false, 3, 5, 3, 8, "3,5->3,8"}, Case{true, 3, 5, 3, 8, "7,5->7,8"},
                        Case{true, 1, 4, 9, 4, "9,4->1,4"}, Case{false, 0, 0, 0, 0, "0,0->0,0"},
                        Case{true, 0, -1, 2, 3, "0,0->8,3"}}) {
    Game.WhiteHomeAtBottom = c.home_at_bottom;
    EXPECT_EQ(MoveText(c.fr, c.fc, c.tr, c.tc), c.text);
  }
}

TEST_F(MonitorScreen, AnnounceMoveWritesTheMoveAndItsValueInTheMoversColour) {
  struct Case {
    int side;
    int white_score, black_score, search_score;
    const char* text;
    int line;
  };
  // The value shown is the search score plus the opponent's score less the mover's own: 13 + 55 -
  // 56 = 12 for WHITE, 0 + 56 - 55 = 1 for BLACK.
  for (const Case& c :
       {Case{WHITE, 56, 55, 13, "3,5->3,8 (12)", 2}, Case{WHITE, 56, 55, -6, "3,5->3,8 (-7)", 2},
        Case{BLACK, 56, 55, 0, "3,5->3,8 (1)", 22},
        // Beyond 16 bits: the value is still the plain sum.
        Case{WHITE, -32767, 32767, 32767, "3,5->3,8 (98301)", 2}}) {
    Game.SideScore = {0, static_cast<int16_t>(c.white_score), static_cast<int16_t>(c.black_score)};
    Game.SideToMove = static_cast<int16_t>(c.side);
    Game.ChosenMove = {1, 3, 5, 3, 8};
    Game.ChosenMoveScore = static_cast<int16_t>(c.search_score);
    sys::Screen().Locate(c.line, 29);
    // Fills columns 29 to 80, so that the trailing blanks expected below prove the rest of the
    // line is cleared.
    sys::Screen().Print(std::string(52, 'x'));
    AnnounceMove();
    const std::string text = c.text;
    const int colour = (c.side == WHITE ? Game.WhiteColour : Game.BlackColour) + 8;
    EXPECT_EQ(CellText(c.line, 29, 52), text + std::string(52 - text.size(), ' '));
    EXPECT_TRUE(CellsInColours(c.line, 29, static_cast<int>(text.size()), colour, BLUE));
  }
}

TEST_F(MonitorScreen, SingleStepShowsTheFirstMoveTriedAndTheBoardAfterIt) {
  // A condition that holds at once stops the search at its very first wait.
  StepUntil([] { return true; }, 1);
  const SearchProgress& pr = probe_.progress;
  ASSERT_EQ(pr.ply, 1);
  ASSERT_EQ(pr.move_index[1], 1);
  const std::string line = TriedMoveLine(1);
  ASSERT_EQ(line.size(), 22u);
  EXPECT_EQ(CellText(6, 1, 22), line);
  EXPECT_TRUE(CellsInColours(6, 1, 22, 15, BLUE));
  // The board shows level 1 with the move made: drawing it again changes nothing, while
  // the game position looks different.
  const TextScreen shown = sys::Screen();
  ShowBoardCopy(GameBoardView(), GamePalette(), probe_.boards[1]);
  EXPECT_EQ(sys::Screen().RowText(pr.tried[1].ToRow * 2 + 1),
            shown.RowText(pr.tried[1].ToRow * 2 + 1));
  for (int row = 1; row <= 25; ++row) ASSERT_EQ(sys::Screen().RowText(row), shown.RowText(row));
  DrawGameBoard();
  bool differs = false;
  // One differing row is enough. Without this check the comparison above would also pass if the
  // move had never been made on the board shown.
  for (int row = 3; row <= 20; ++row) differs |= sys::Screen().RowText(row) != shown.RowText(row);
  EXPECT_TRUE(differs);
}

TEST_F(MonitorScreen, SingleStepDeepInTheTreeShowsEveryPlyOfThePath) {
  // The twelfth move tried at ply 3 of the third iteration.
  const SearchProgress& pr = probe_.progress;
  // pr refers to the probe's live progress, so the condition sees new values at every wait. WHITE
  // moves at plies 1 and 3, BLACK at ply 2.
  StepUntil([&] { return pr.depth_limit == 3 && pr.ply == 3 && pr.move_index[3] == 12; }, 2);
  const std::string ply3 = TriedMoveLine(3);
  ASSERT_EQ(ply3.substr(0, 9), Printf("W 3 12/%2d", pr.move_count[3]));
  EXPECT_EQ(CellText(7, 1, 22), ply3);
  EXPECT_TRUE(CellsInColours(7, 1, 22, 15, BLUE));
  // Plies 1 and 2 share line 6; ply 2, BLACK, wrote last, in bright red. (Its bounds went
  // to column 28, where the board drawn at every node covers all but their first place.)
  EXPECT_EQ(CellText(6, 1, 22), TriedMoveLine(2));
  EXPECT_TRUE(CellsInColours(6, 1, 22, 12, BLUE));
  // This place can be a leading blank of a six-wide number, so the colour is checked and not the
  // character.
  EXPECT_TRUE(CellsInColours(6, 28, 1, 3, BLUE));
  // The status of the last reply scored, at ply 3 after move 11.
  EXPECT_EQ(CellText(2, 1, 45), Printf("L:%2d Q:%6d LO:%6d HI:%6d BEST:%6d", 3, pr.value[3],
                                       pr.lo[3], pr.hi[3], pr.best[3]));
  EXPECT_TRUE(CellsInColours(2, 1, 45, 15, BLUE));
}

TEST_F(MonitorScreen, TheLineOfAPlyLeftIsDimmed) {
  // Ply 2 has made its second move: the node at ply 3 below its first move is done.
  const SearchProgress& pr = probe_.progress;
  StepUntil([&] { return pr.depth_limit == 3 && pr.ply == 2 && pr.move_index[2] == 2; }, 2);
  // Read back from the screen, since the test does not fix which move of ply 3 was tried last;
  // only side, ply and colour are known.
  const std::string ply3 = CellText(7, 1, 22);
  EXPECT_EQ(ply3.substr(0, 4), "W 3 ");
  EXPECT_TRUE(CellsInColours(7, 1, 1, 7, BLUE));
  for (int col = 1; col <= 22; ++col) {
    // Blanks are skipped, so only the characters that can be seen must have changed from bright 15
    // to 7.
    if (ply3[col - 1] != ' ') {
      EXPECT_TRUE(CellsInColours(7, col, 1, 7, BLUE)) << col;
    }
  }
  EXPECT_TRUE(CellsInColours(6, 1, 22, 12, BLUE));
}

TEST_F(MonitorScreen, NumbersTooWideForTheirFieldsAreWrittenWholeAfterAPercentSign) {
  SearchProgress pr;
  pr.side[1] = BLACK;
  pr.move_count[1] = 150;
  pr.tried[1] = {1, 9, 4, 7, 4};
  // 123 and 150 do not fit two places, so each grows to four with its percent sign and the line
  // from 22 to 26 characters. The last argument, false, gives the F at the end.
  ShowTriedMove(pr, 1, 123, false);
  EXPECT_EQ(CellText(6, 1, 26), "B 1 %123/%150 9 4 -> 7 4 F");
  EXPECT_TRUE(CellsInColours(6, 1, 26, 12, BLUE));

  pr.lo[3] = -32767;
  // The remainder is 22151. Like -32767, which fills its six places exactly, it fits the field and
  // gets no percent sign.
  pr.hi[3] = 1234567 % 32768;
  ShowBounds(pr, 3);
  EXPECT_EQ(CellText(7, 28, 13), Printf("%6d %6d", -32767, 1234567 % 32768));
  pr.value[4] = -32767;
  pr.lo[4] = 5;
  pr.hi[4] = 32767;
  pr.best[4] = -250;
  ShowNodeStatus(pr, 4);
  EXPECT_EQ(CellText(2, 1, 45), "L: 4 Q:-32767 LO:     5 HI: 32767 BEST:  -250");
}

TEST_F(MonitorScreen, ModeOneShowsTheCountAndTheBestMoveOnTheThinkingSidesLine) {
  Game.SideToMove = BLACK;
  Game.SideScore = {0, 56, 55};
  Game.SearchDisplayMode = 1;
  RunSearch(1);
  // BLACK's message line is line 22, below the board.
  EXPECT_EQ(CellText(22, 1, 15), Printf("EVALS:%9u", probe_.progress.eval_count));
  EXPECT_TRUE(CellsInColours(22, 1, 15, 7, BLUE));
  const MoveRecord& m = Game.ChosenMove;
  // BLACK is thinking, so the opponent's 56 less its own 55 is added to the search score, the same
  // sum as in AnnounceMove.
  const std::string best = "BEST MOVE (1): " + MoveText(m.FromRow, m.FromCol, m.ToRow, m.ToCol) +
                           " (" + std::to_string(56 - 55 + Game.ChosenMoveScore) + ")";
  EXPECT_EQ(CellText(22, 29, 52), best + std::string(52 - best.size(), ' '));
  EXPECT_TRUE(CellsInColours(22, 29, static_cast<int>(best.size()), 12, BLUE));
  // The status numbers depend on the search, so only the layout is matched; the pattern must cover
  // all 45 cells.
  EXPECT_TRUE(std::regex_match(CellText(2, 1, 45),
                               std::regex("L:[ 0-9]{2} Q:[-0-9 ]{6} LO:[-0-9 ]{6} HI:[-0-9 ]{6} "
                                          "BEST:[-0-9 ]{6}")))
      << CellText(2, 1, 45);
}

TEST_F(MonitorScreen, TheBestLineShowsOneMovePerPlyBelowTheLastAndClearsWhatWasThere) {
  Game.SideToMove = BLACK;
  for (int line = 12; line <= 22; ++line) {
    sys::Screen().Locate(line, 1);
    sys::Screen().Print(std::string(80, '#'));
  }
  RunSearch(3);
  ASSERT_EQ(Game.ChosenMove.Valid, 1);
  const MoveRecord& m = Game.ChosenMove;
  const std::string best = "BEST MOVE (3): " + MoveText(m.FromRow, m.FromCol, m.ToRow, m.ToCol);
  EXPECT_EQ(CellText(22, 29, static_cast<int>(best.size())), best);
  // Items 2 and 3 go up from line 19 at column 12, ten places each; 4 to 9 were cleared.
  const std::regex move_item("[0-9],[0-9]->[0-9],[0-9]  ");
  for (int i = 2; i <= 3; ++i) {
    EXPECT_TRUE(std::regex_match(CellText(21 - i, 12, 10), move_item)) << CellText(21 - i, 12, 10);
    // Both items have the thinking side's colour, though the move at ply 2 is WHITE's. Only the
    // eight characters of the move are checked, not the two blanks after it.
    EXPECT_TRUE(CellsInColours(21 - i, 12, 8, 12, BLUE));
  }
  for (int i = 4; i <= 9; ++i) EXPECT_EQ(CellText(21 - i, 12, 10), std::string(10, ' ')) << i;
  EXPECT_EQ(CellText(12, 11, 1), "#");  // only the items' own places are cleared
  EXPECT_EQ(CellText(22, 1, 15), Printf("EVALS:%9u", probe_.progress.eval_count));
}

TEST_F(MonitorScreen, WithTheHomeEdgeAtTheTopTheBestLineGoesDownColumnOne) {
  Game.SideToMove = WHITE;
  RunSearch(2);
  const MoveRecord& m = Game.ChosenMove;
  const std::string best = "BEST MOVE (2): " + MoveText(m.FromRow, m.FromCol, m.ToRow, m.ToCol);
  EXPECT_EQ(CellText(2, 29, static_cast<int>(best.size())), best);
  EXPECT_TRUE(std::regex_match(CellText(5, 1, 10), std::regex("[0-9],[0-9]->[0-9],[0-9]  ")));
  EXPECT_EQ(CellText(6, 1, 10), std::string(10, ' '));
  EXPECT_EQ(CellText(2, 1, 15), Printf("EVALS:%9u", probe_.progress.eval_count));
}

TEST_F(MonitorScreen, WithTheDisplayOffTheCountIsNotWrittenAtEveryLeaf) {
  Game.SearchDisplayMode = 0;
  SearchMonitor monitor;
  // An unchanged revision after the loop stands for no screen write in a hundred calls.
  const uint64_t before = sys::Screen().Revision();
  for (uint32_t n = 1; n <= 100; ++n) {
    monitor.NoteEvalCount(n);
    monitor.ShowEvalCount();
  }
  EXPECT_EQ(sys::Screen().Revision(), before);
  Game.SearchDisplayMode = 1;
  // The monitor kept the last count while the display was off and looks at the mode on each call,
  // so 100 appears without another NoteEvalCount.
  monitor.ShowEvalCount();
  EXPECT_EQ(CellText(2, 1, 15), Printf("EVALS:%9u", 100u));
  monitor.NoteEvalCount(1234567890);
  monitor.ShowEvalCount();
  EXPECT_EQ(CellText(2, 1, 17), "EVALS:%1234567890");
}

TEST_F(MonitorScreen, AWinInTheFirstIterationIsPlayedButNotShown) {
  // The king on (3, 3) has BLACK men on three sides; the man on (1, 4) can move down to (3, 4) and
  // close the fourth, so a single move wins.
  testing::SetBoard({"...B.....", "..B......", ".BK..W...", "..B......", ".........", ".........",
                     "......W..", ".........", "........."},
                    BLACK);
  sys::Screen().Locate(22, 29);
  // Old text in BLACK's message area: the blanks expected after the search show that it is wiped
  // even though no best move is written.
  sys::Screen().Print("OLD TEXT");
  RunSearch(3);
  EXPECT_EQ(Game.ChosenMoveScore, WIN_SCORE);
  EXPECT_EQ(CellText(22, 29, 52), std::string(52, ' '));
}

TEST_F(MonitorScreen, NoMoveFoundIsShownOnlyWithTheSearchDisplayOn) {
  testing::SetBoard({"BWB", "WKW", "BWB"}, BLACK);  // BLACK's men are all boxed in
  Game.PlayerType = {0, 1, 2};
  Game.SearchDisplayMode = 0;
  Game.Level = 1;
  ComputerTurn();
  EXPECT_EQ(Game.HistorySlot(), 0);
  EXPECT_EQ(CellText(4, 1, 13), std::string(13, ' '));

  Game.SearchDisplayMode = 1;
  bool shown = false;
  machine_.terminal.When(
      [&](const TextScreen& s) {
        shown = s.RowText(4) == "NO MOVE FOUND" + std::string(67, ' ');
        return shown;
      },
      VirtualTerminal::Keys(" "));
  ComputerTurn();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(machine_.terminal.ScriptDone());
  EXPECT_EQ(Game.HistorySlot(), 0);
}

}  // namespace
}  // namespace velmoran
