// The additions of the move prompt in whole games on the virtual platform: take-backs, a
// hint, the review and the marks leave the game as it would have gone without them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/random_source.h"
#include "display/move_list.h"
#include "platform/key_codes.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "play/game_palette.h"
#include "play/game_review.h"
#include "play/move_marks_setting.h"
#include "shell/main_loop.h"
#include "shell/program_state.h"
#include "shell/saved_game.h"

namespace velmoran {
namespace {

using VT = VirtualTerminal;

const std::string F1 = FunctionKey(1);
constexpr const char* SAVED = "VELMORAN.TMP";
constexpr const char* PROMPT = "YOUR MOVE? ";

std::vector<InputEvent> Join2(std::vector<InputEvent> a, const std::vector<InputEvent>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

bool Shows(const TextScreen& s, const std::string& text) {
  for (int row = 1; row <= TextScreen::ROWS; ++row) {
    if (s.RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// The prompt of move `move` (the header's count), the review gone.
VT::Trigger PromptOfMove(int move) {
  return [move](const TextScreen& s) {
    std::string count = std::to_string(move);
    count.insert(0, 5 - count.size(), ' ');
    return s.RowText(1).substr(25, 10) == "MOVE:" + count && Shows(s, PROMPT) &&
           !Shows(s, "(< > ESC)") && !Shows(s, "HINT: THINKING");
  };
}

// What a game leaves: its moves, where the random source stands, the files.
struct GameResult {
  MoveLog moves;
  uint64_t draws = 0;
  std::map<std::string, std::string> files;
  std::string saved_without_clocks;
};

class PromptAdditions : public ::testing::Test {
 protected:
  void SetUp() override { Fresh("2"); }
  // A new machine with no files, the set-up questions answered with `level`.
  void Fresh(const std::string& level) {
    vp = std::make_unique<VirtualPlatform>();
    ResetProgramState();
    vp->Install();
    vp->terminal.SetTimeLimit(6 * 3600);
    T().WhenText("PRESS SPACE BAR TO BEGIN-", {VT::Key(" ")}, 0.2);
    T().WhenText("WHITE HOME ROW AT BOTTOM (1) OR TOP (2) OF SCREEN? ", VT::Keys("2"));
    T().WhenText("PERMIT KING TO ASSIST IN CAPTURES (Y/N)? ", VT::Keys("N"));
    T().WhenText("DIFFICULTY LEVEL (", VT::Keys(level));
  }

  VT& T() { return vp->terminal; }
  void Play(int move, const std::string& digits) { T().When(PromptOfMove(move), VT::Keys(digits)); }
  void QuitAt(int move) {
    T().When(PromptOfMove(move), {VT::Key(F1)});
    T().WhenText("QUIT?  ", VT::Keys("Y"));
  }

  GameResult Run() {
    try {
      Main("");
    } catch (const sys::ProgramEnded&) {
    } catch (const ScriptFinished&) {
      ADD_FAILURE() << "the script ran out before the quit";
    }
    EXPECT_TRUE(T().ScriptDone());
    GameResult result;
    result.moves = Game.Moves;
    result.draws = RandomDrawsMade();
    result.files = vp->files.files;
    // The clocks run on while the player looks at a hint or a review: the rest is the same.
    if (result.files.count(SAVED)) {
      EXPECT_TRUE(ReadSavedGameText(result.files[SAVED]).ok);
      Game.GameTime = 0;
      Game.SideTime = {};
      Game.MoveTime = {};
      result.saved_without_clocks = WriteSavedGameText();
      result.files.erase(SAVED);
    }
    return result;
  }

  // WHITE's four moves against level 2, then a quit at the fifth prompt.
  void PlainGame() {
    Play(1, "3531");
    Play(3, "5343");
    Play(5, "5666");
    Play(7, "4535");
    QuitAt(9);
  }

  std::unique_ptr<VirtualPlatform> vp;
};

TEST_F(PromptAdditions, TakeBacksHintReviewAndMarksLeaveTheGameAsItWouldHaveGone) {
  PlainGame();
  const GameResult plain = Run();
  ASSERT_EQ(plain.moves.moves.size(), 8u);

  SetUp();
  double black_clock_at_move_3 = -1;
  T().When(PromptOfMove(1), VT::Keys("3531"));
  // A hint at move 3, then another move than the plain game's, and its reply taken back.
  T().When(
      [&](const TextScreen& s) {
        if (!PromptOfMove(3)(s)) return false;
        black_clock_at_move_3 = Game.SideTime[Side::BLACK];
        return true;
      },
      VT::Keys("H"));
  T().WhenText("HINT: ", {}, 0);
  T().Then(VT::Keys("5666"));
  T().When(PromptOfMove(5), VT::Keys("U"));
  T().When(
      [&](const TextScreen& s) {
        if (!PromptOfMove(3)(s)) return false;
        EXPECT_EQ(Game.Moves.moves.size(), 2u);
        EXPECT_EQ(Game.RoundNumber, 2);
        EXPECT_EQ(Game.SideTime[Side::BLACK], black_clock_at_move_3) << "the clocks as they stood";
        return true;
      },
      VT::Keys("5343"));
  // A review at move 5, stepped back to the start and forward again.
  T().When(PromptOfMove(5), VT::Keys("V"));
  T().WhenText("MOVE 4 OF 4: ", VT::Keys(",,,,,"));
  T().WhenText("START OF THE GAME", VT::Keys(".."));
  T().WhenText("MOVE 2 OF 4: ", {VT::Key("\x1b")});
  T().Then(VT::Keys("5666"), 0.3);
  // Two take-backs in a row at move 7 go back to move 3; the moves are played again.
  T().When(PromptOfMove(7), VT::Keys("U"));
  T().When(PromptOfMove(5), VT::Keys("U"));
  T().When(PromptOfMove(3), VT::Keys("5343"));
  T().When(PromptOfMove(5), VT::Keys("M5666"));
  T().When(PromptOfMove(7), VT::Keys("M4535"));
  QuitAt(9);
  const GameResult with = Run();

  EXPECT_EQ(with.moves, plain.moves) << "the same moves and the same replies";
  EXPECT_EQ(with.draws, plain.draws) << "the random source stands where it stood";
  EXPECT_EQ(with.saved_without_clocks, plain.saved_without_clocks);
  std::map<std::string, std::string> files = with.files;
  EXPECT_EQ(files[MARKS_FILE], " 0 \r\n") << "the marks turned on and off again";
  files.erase(MARKS_FILE);
  EXPECT_EQ(files, plain.files);
}

// The hint is the move the computer plays for the person: Esc after it plays just that.
TEST_F(PromptAdditions, TheHintIsTheMoveTheComputerPlaysForThePerson) {
  std::string hint;
  T().When(PromptOfMove(1), VT::Keys("3531"));
  T().When(PromptOfMove(3), VT::Keys("H"));
  T().When(
      [&](const TextScreen& s) {
        const std::string line = s.RowText(2);
        const size_t at = line.find("(TYPE ");
        if (at == std::string::npos) return false;
        hint = line.substr(at + 6, 4);
        EXPECT_EQ(line.substr(28, 17), "YOUR MOVE? HINT: ");
        // Its two squares are marked beside their pictures.
        const int fr = hint[0] - '0', fc = hint[1] - '0', tr = hint[2] - '0', tc = hint[3] - '0';
        EXPECT_EQ(s.CharAt(2 * fr + 2, 5 * fc + 24), '>');
        EXPECT_EQ(s.CharAt(2 * fr + 2, 5 * fc + 28), '<');
        EXPECT_EQ(s.CharAt(2 * tr + 2, 5 * tc + 24), '>');
        EXPECT_EQ(s.CharAt(2 * tr + 2, 5 * tc + 28), '<');
        return true;
      },
      {VT::Key("\x1b")});
  T().StopWhen(PromptOfMove(5));
  EXPECT_THROW(Main(""), ScriptFinished);
  ASSERT_EQ(hint.size(), 4u);
  ASSERT_GE(Game.Moves.moves.size(), 3u);
  const MoveRecord played = Game.Moves.moves[2].move;
  EXPECT_EQ(std::to_string(played.FromRow) + std::to_string(played.FromCol) +
                std::to_string(played.ToRow) + std::to_string(played.ToCol),
            hint);
  // The marks went with the next key: no square shows one now.
  for (int line = 4; line <= 20; line += 2) {
    for (int col = 29; col <= 69; col += 5) {
      EXPECT_NE(vp->terminal.Shown().CharAt(line, col), '>') << line << "," << col;
    }
  }
}

// Take-back between two persons: one move, the other side to move again; none at the start.
TEST_F(PromptAdditions, BetweenTwoPersonsATakeBackTakesOneMove) {
  vp->files.files["VELMORAN.SET"] =
      " 1             1             1             1 \r\n"
      " 3             4             2             0 \r\n";
  T().When(PromptOfMove(1), VT::Keys("U3531"));
  T().When(PromptOfMove(2), VT::Keys("U"));
  T().When(
      [](const TextScreen& s) {
        if (!PromptOfMove(1)(s)) return false;
        EXPECT_EQ(Game.SideToMove, WHITE);
        EXPECT_EQ(Game.RoundNumber, 1);
        EXPECT_TRUE(Game.Moves.moves.empty());
        EXPECT_EQ(s.RowText(1).substr(37, 13), "PLAYER: WHITE");
        return true;
      },
      VT::Keys("3532"));
  T().StopWhen(PromptOfMove(2));
  EXPECT_THROW(Main(""), ScriptFinished);
  ASSERT_EQ(Game.Moves.moves.size(), 1u);
  EXPECT_EQ(Game.Moves.moves[0].move.ToCol, 2);
  EXPECT_EQ(Game.SideToMove, BLACK);
}

// The move list: numbered by round, captures marked, the last move highlighted; shown
// only where the terminal has room beside the screen.
TEST_F(PromptAdditions, TheMoveListIsShownOnlyWhereThereIsRoom) {
  T().SetSidePanelRoom(PanelRoom{19, 30});
  T().When(PromptOfMove(1), VT::Keys("3531"));
  T().StopWhen(PromptOfMove(3));
  EXPECT_THROW(Main(""), ScriptFinished);
  const std::vector<PanelLine> lines = T().VisibleSidePanel();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "MOVES");
  EXPECT_EQ(lines[1].text, "  1. e3-a3");
  EXPECT_EQ(lines[2].text.substr(0, 7), "  1... ");
  EXPECT_EQ(lines[2].attr, MakeAttr(1, 7)) << "the last move highlighted";
  EXPECT_NE(lines[1].attr, lines[2].attr);

  T().SetSidePanelRoom(PanelRoom{});
  EXPECT_TRUE(T().VisibleSidePanel().empty()) << "an 80 x 25 terminal shows none of it";
}

// The marks on the last move's squares: on as the file says, off with M, which the file
// then remembers. The from-square and the to-square are marked beside their pictures.
TEST_F(PromptAdditions, MarksOnTheLastMoveFollowTheirFileAndM) {
  vp->files.files[MARKS_FILE] = " -1 \r\n";
  const auto marked = [](const TextScreen& s, const MoveRecord& m) {
    const int from_line = 2 * m.FromRow + 2, to_line = 2 * m.ToRow + 2;
    return s.CharAt(from_line, 5 * m.FromCol + 24) == 16 &&
           s.CharAt(from_line, 5 * m.FromCol + 28) == 17 &&
           s.CharAt(to_line, 5 * m.ToCol + 24) == 16 && s.CharAt(to_line, 5 * m.ToCol + 28) == 17;
  };
  bool marks_seen = false;
  bool marks_gone = false;
  T().When(PromptOfMove(1), VT::Keys("3531"));
  T().When(
      [&](const TextScreen& s) {
        if (!PromptOfMove(3)(s)) return false;
        marks_seen = marked(s, Game.Moves.moves.back().move);
        return true;
      },
      VT::Keys("M"));
  T().When(
      [&](const TextScreen& s) {
        if (vp->files.files[MARKS_FILE] != " 0 \r\n") return false;
        marks_gone = !marked(s, Game.Moves.moves.back().move);
        return true;
      },
      {});
  T().StopWhen([](const TextScreen&) { return true; });
  EXPECT_THROW(Main(""), ScriptFinished);
  EXPECT_TRUE(marks_seen);
  EXPECT_TRUE(marks_gone);
  EXPECT_FALSE(Game.LastMoveMarks);
}

// Esc typed with H stops even a level-9 hint at once; it still names a move, and the game
// goes on as it would have.
TEST_F(PromptAdditions, EscStopsALongHintSearch) {
  Fresh("9");
  uint64_t draws_before = 0;
  T().When(
      [&](const TextScreen& s) {
        if (!PromptOfMove(1)(s)) return false;
        draws_before = RandomDrawsMade();
        return true;
      },
      Join2(VT::Keys("H"), {VT::Key("\x1b")}), 0.1, 0);
  T().StopWhen([](const TextScreen& s) { return Shows(s, "(TYPE "); });
  EXPECT_THROW(Main(""), ScriptFinished);
  EXPECT_TRUE(Shows(T().Shown(), "YOUR MOVE? HINT: "));
  EXPECT_EQ(RandomDrawsMade(), draws_before);
  EXPECT_TRUE(Game.Moves.moves.empty());
}

// F10 gives the border another colour, and the list's lines stand on it at once.
TEST_F(PromptAdditions, TheMoveListTakesANewBorderColour) {
  T().SetSidePanelRoom(PanelRoom{19, 30});
  T().When(PromptOfMove(1), VT::Keys("3531"));
  T().When(PromptOfMove(3), {VT::Key(FunctionKey(10))});
  T().StopWhen([](const TextScreen& s) { return s.Border() == 2; });
  EXPECT_THROW(Main(""), ScriptFinished);
  const std::vector<PanelLine> lines = T().VisibleSidePanel();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(AttrBg(lines[0].attr), 2);
  EXPECT_EQ(AttrBg(lines[1].attr), 2);
  EXPECT_EQ(AttrBg(lines[2].attr), 7) << "the last move stays highlighted";
}

TEST(MoveListLines, NumberedByRoundWithCapturesMarked) {
  PlayedMove white{Side::WHITE, 12, MoveRecord{1, 3, 5, 3, 8}};
  PlayedMove black{Side::BLACK, 12, MoveRecord{1, 9, 4, 6, 4}, 5, 4, WHITE_MAN};
  EXPECT_EQ(MoveListLine(white), " 12. e3-h3");
  EXPECT_EQ(MoveListLine(black), " 12... d9-d6 xd5");
  PlayedMove late{Side::WHITE, 1234, MoveRecord{1, 1, 1, 1, 2}};
  EXPECT_EQ(MoveListLine(late), "1234. a1-b1");
}

// A long log lists its last moves only; a log changed under the list (moves taken back
// and others played) is listed as it is now.
TEST(MoveListLines, TheLastMovesOfALongLogAsTheyAreNow) {
  MoveLog log;
  for (int i = 0; i < 250; ++i) {
    log.moves.push_back(PlayedMove{i % 2 ? Side::BLACK : Side::WHITE,
                                   static_cast<int16_t>(i / 2 + 1), MoveRecord{1, 1, 1, 1, 2}});
  }
  SidePanel panel = MoveListPanel(GamePalette(), log, 250);
  ASSERT_EQ(panel.lines.size(), MAX_LISTED_MOVES + 1);
  EXPECT_EQ(panel.lines[1].text, " 26. a1-b1") << "moves 51 to 250";
  EXPECT_EQ(panel.lines.back().text, "125... a1-b1");
  log.moves.resize(240);
  log.moves.push_back(PlayedMove{Side::WHITE, 121, MoveRecord{1, 9, 9, 9, 8}});
  panel = MoveListPanel(GamePalette(), log, 241);
  ASSERT_EQ(panel.lines.size(), MAX_LISTED_MOVES + 1);
  EXPECT_EQ(panel.lines.back().text, "121. i9-h9");
  EXPECT_EQ(panel.lines[1].text, " 21... a1-b1") << "moves 42 to 241";
}

TEST(SidePanelLines, TheHeadingStaysAndTheNewestLinesAreSeen) {
  SidePanel panel;
  panel.width = 6;
  for (const char* text : {"MOVES", "1", "2", "3", "4"}) panel.lines.push_back({text, 7});
  const std::vector<PanelLine> three = VisiblePanelLines(panel, PanelRoom{10, 3});
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0].text, "MOVES");
  EXPECT_EQ(three[1].text, "3");
  EXPECT_EQ(three[2].text, "4");
  EXPECT_EQ(VisiblePanelLines(panel, PanelRoom{10, 9}).size(), 5u);
  EXPECT_TRUE(VisiblePanelLines(panel, PanelRoom{5, 30}).empty()) << "too narrow";
}

TEST(GameReview, PositionsAfterMovesTakeTheCapturedMenOff) {
  MoveLog log;
  log.start[3][5] = WHITE_MAN;
  log.start[4][6] = BLACK_MAN;
  log.moves.push_back(PlayedMove{Side::WHITE, 1, MoveRecord{1, 3, 5, 4, 5}});
  log.moves.push_back(PlayedMove{Side::BLACK, 1, MoveRecord{1, 4, 6, 4, 7}});
  EXPECT_EQ(PositionAfter(log, 0), log.start);
  const Position after = PositionAfter(log, 2);
  EXPECT_EQ(after[4][5], WHITE_MAN);
  EXPECT_EQ(after[4][7], BLACK_MAN);
  EXPECT_EQ(after[3][5], EMPTY);
  log.moves[1].captured_row = 4;
  log.moves[1].captured_col = 5;
  log.moves[1].captured_code = WHITE_MAN;
  EXPECT_EQ(PositionAfter(log, 2)[4][5], EMPTY);
}

}  // namespace
}  // namespace velmoran
