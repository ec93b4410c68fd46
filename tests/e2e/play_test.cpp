// The real program in a real terminal: a player starts it with no files, answers the
// questions, plays by digits and by mouse, gives commands with the function keys and
// their Alt+digit forms, quits, and finds the game again at the next start.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "support/game_terminal.h"

namespace velmoran {
namespace {

using testing::GameStart;
using testing::GameTerminal;
using testing::SquareShows;
using testing::SquareView;
using testing::StyledCell;
using testing::StyledLine;

// Terminal colour numbers of the PC colours the game uses.
constexpr int TERMINAL_RED = 1;      // PC 4, BLACK's men
constexpr int TERMINAL_BLUE = 4;     // PC 1, the background
constexpr int TERMINAL_MAGENTA = 5;  // PC 5
constexpr int TERMINAL_CYAN = 6;     // PC 3, WHITE's men

const std::string HOME_PROMPT = "WHITE HOME ROW AT BOTTOM (1) OR TOP (2) OF SCREEN?";
const std::string KING_PROMPT = "PERMIT KING TO ASSIST IN CAPTURES (Y/N)?";
const std::string LEVEL_PROMPT = "DIFFICULTY LEVEL (";

struct Step {
  int from_d, from_c, to_d, to_c;
};

// A step of one of WHITE's men (drawn in `white_fg`) onto a free square beside it.
std::optional<Step> FindWhiteStep(const std::vector<StyledLine>& cells, int white_fg) {
  const std::string digits = GameTerminal::FindManStep(cells, white_fg);
  if (digits.empty()) return std::nullopt;
  return Step{digits[0] - '0', digits[1] - '0', digits[2] - '0', digits[3] - '0'};
}

class PlayerAtTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    game = std::make_unique<GameTerminal>();
  }

  void PassTheTitle(const GameStart& start = {}) {
    ASSERT_TRUE(game->Start(start));
    ASSERT_TRUE(game->PassTitle()) << game->Screen();
  }

  // Quits with F1 and Y (or its Alt form) and expects a clean end.
  void QuitWith(const std::string& f1, const std::string& yes = "y") {
    ASSERT_TRUE(game->Answer("F1=QUIT", {f1}, "QUIT?")) << game->Screen();
    game->Pane().SendKeys({yes});
    EXPECT_EQ(game->ExitStatus(), 0) << game->Screen();
    EXPECT_TRUE(game->TerminalRestored()) << game->TerminalSettings();
  }

  void ClickMove(const Step& step) {
    ASSERT_TRUE(game->ClickMove(step.from_d, step.from_c, step.to_d, step.to_c)) << game->Screen();
  }

  std::string Header() const { return game->Line(1).substr(0, 50); }

  std::unique_ptr<GameTerminal> game;
};

TEST_F(PlayerAtTerminal, FirstRunPlaysByDigitsAndMouseQuitsAndResumes) {
  ASSERT_TRUE(game->StartGame(GameStart().Term("xterm-256color"))) << game->Screen();
  EXPECT_EQ(Header(), "GAME:    1  ROUND:    1  MOVE:    1  PLAYER: WHITE");
  EXPECT_EQ(game->Line(24).substr(0, 43), "MATCHES: TIE:     0  WHITE:   0  BLACK:   0");
  EXPECT_NE(game->Line(24).find("F3:WHITE=KBD F4:BLACK=CMP"), std::string::npos);
  {
    // The pieces in their sides' colours on the blue background.
    const auto cells = game->Cells();
    const SquareView king = GameTerminal::Square(cells, 5, 5);
    EXPECT_EQ(king.shows, SquareShows::King);
    EXPECT_EQ(king.fg, TERMINAL_CYAN);
    EXPECT_EQ(GameTerminal::Square(cells, 3, 5).fg, TERMINAL_CYAN);
    EXPECT_EQ(GameTerminal::Square(cells, 1, 4).shows, SquareShows::Man);
    EXPECT_EQ(GameTerminal::Square(cells, 1, 4).fg, TERMINAL_RED);
    EXPECT_EQ(GameTerminal::Square(cells, 1, 1).shows, SquareShows::Empty);
    EXPECT_EQ(GameTerminal::CellAt(cells, 1, 46).text, "W");
    EXPECT_EQ(GameTerminal::CellAt(cells, 1, 46).fg, TERMINAL_CYAN);
    EXPECT_EQ(GameTerminal::CellAt(cells, 25, 1).bg, TERMINAL_BLUE);
  }

  // A move by digits: the man above the king goes to the left edge; the computer answers.
  ASSERT_TRUE(game->TypeMove("3531")) << game->Screen();
  ASSERT_TRUE(game->WaitFor("ROUND:    2  MOVE:    3  PLAYER: WHITE")) << game->Screen();
  ASSERT_TRUE(game->WaitFor("YOUR MOVE?"));

  // A move by two clicks (SGR mouse reports).
  const auto step = FindWhiteStep(game->Cells(), TERMINAL_CYAN);
  ASSERT_TRUE(step.has_value()) << game->Screen();
  ClickMove(*step);
  ASSERT_TRUE(game->WaitFor("ROUND:    3  MOVE:    5  PLAYER: WHITE")) << game->Screen();
  ASSERT_TRUE(game->WaitFor("YOUR MOVE?"));

  // Commands, each by its F-key and by Alt and its digit.
  ASSERT_TRUE(game->Answer("F2=MUTE", {"F2"}, "F2=SOUND")) << game->Screen();
  ASSERT_TRUE(game->Answer("F2=SOUND", {"M-2"}, "F2=MUTE")) << game->Screen();
  ASSERT_TRUE(game->Answer("LEVEL (1)", {"F8"}, "LEVEL (2)")) << game->Screen();
  ASSERT_TRUE(game->Answer("LEVEL (2)", {"M-7"}, "LEVEL (1)")) << game->Screen();
  game->Pane().SendKeys({"Up", "Up"});
  EXPECT_TRUE(game->WaitFor("1.2\n")) << game->Screen();
  game->Pane().SendKeys({"Down"});
  EXPECT_TRUE(game->WaitFor("1.1\n")) << game->Screen();
  // WHITE's next colour skips BLACK's red: magenta.
  game->Pane().SendKeys({"M-6"});
  bool recoloured = false;
  for (int i = 0; i < 100 && !recoloured; ++i) {
    recoloured = GameTerminal::CellAt(game->Cells(), 24, 48).fg == TERMINAL_MAGENTA;
  }
  EXPECT_TRUE(recoloured) << game->Pane().CaptureWithColours();
  EXPECT_EQ(GameTerminal::CellAt(game->Cells(), 24, 55).fg, TERMINAL_MAGENTA);  // F3:WHITE=

  const std::string header = Header();
  const std::string board = game->BoardPicture();
  QuitWith("F1");
  EXPECT_EQ(game->FileText("VELMORAN.SCR"), " 0             0             0 \r\n");
  EXPECT_EQ(game->FileText("VELMORAN.SET"),
            " 1             2             1.1           1 \r\n"
            " 5             4             2             0 \r\n");
  ASSERT_TRUE(game->HasFile("VELMORAN.TMP"));

  // The next start: the home row and the level are asked again, the king option is not.
  PassTheTitle(GameStart().Term("xterm-256color"));
  ASSERT_TRUE(game->Answer(HOME_PROMPT, {"2"}, LEVEL_PROMPT)) << game->Screen();
  EXPECT_EQ(game->Screen().find(KING_PROMPT), std::string::npos);
  ASSERT_TRUE(game->Answer(LEVEL_PROMPT, {"1"}, "YOUR MOVE?")) << game->Screen();
  EXPECT_EQ(Header(), header);
  EXPECT_EQ(game->BoardPicture(), board);
  EXPECT_EQ(GameTerminal::CellAt(game->Cells(), 1, 46).fg, TERMINAL_MAGENTA);
  EXPECT_NE(game->Line(23).find("1.1"), std::string::npos);
  QuitWith("M-1", "Y");
}

// The instructions open over the game by F5 or Alt+5, page on, and close leaving the game
// as it was.
TEST_F(PlayerAtTerminal, InstructionsOpenOverTheGameAndCloseAgain) {
  ASSERT_TRUE(game->StartGame()) << game->Screen();
  const std::string board = game->BoardPicture();
  const std::string header = Header();
  for (const std::string key : {"F5", "M-5"}) {
    ASSERT_TRUE(game->Answer("YOUR MOVE?", {key}, "ESC TO EXIT")) << key << game->Screen();
    EXPECT_NE(game->Screen().find("INSTRUCTIONS"), std::string::npos);
    const std::string first_page = game->Screen();
    game->Pane().SendKeys({"Space"});
    EXPECT_TRUE(game->WaitForNo(first_page.substr(0, first_page.find("HIT SPACE")), 5))
        << "the page did not move on\n"
        << game->Screen();
    ASSERT_TRUE(game->Answer("ESC TO EXIT", {"Escape"}, "YOUR MOVE?")) << game->Screen();
    EXPECT_EQ(game->Screen().find("ESC TO EXIT"), std::string::npos);
    EXPECT_EQ(game->BoardPicture(), board);
    EXPECT_EQ(Header(), header);
  }
  ASSERT_TRUE(game->TypeMove("3531")) << game->Screen();
  EXPECT_TRUE(game->WaitFor("ROUND:    2  MOVE:    3  PLAYER: WHITE")) << game->Screen();
  QuitWith("F1");
}

// Under tmux's own terminal type the mouse speaks the old X10 encoding. An aborted game
// counts as a tie, and a quit at the next-game prompt ends at once with no saved game.
TEST_F(PlayerAtTerminal, X10ClicksPlayAndAnAbortedGameCountsAsATie) {
  ASSERT_TRUE(game->StartGame(GameStart().Term("tmux-256color"), {.home_row = "1", .king = "Y"}))
      << game->Screen();
  EXPECT_NE(game->Screen().find("KING CAN CAPTURE"), std::string::npos);
  const auto step = FindWhiteStep(game->Cells(), TERMINAL_CYAN);
  ASSERT_TRUE(step.has_value()) << game->Screen();
  ClickMove(*step);
  ASSERT_TRUE(game->WaitFor("ROUND:    2  MOVE:    3  PLAYER: WHITE")) << game->Screen();
  ASSERT_TRUE(game->WaitFor("YOUR MOVE?"));

  ASSERT_TRUE(game->Answer("YOUR MOVE?", {"!"}, "ABORT GAME AND START ANOTHER (Y/N)?"))
      << game->Screen();
  ASSERT_TRUE(game->Answer("ABORT GAME", {"y"}, "PRESS ANY KEY FOR NEXT GAME")) << game->Screen();
  EXPECT_NE(game->Screen().find("DRAW IN GAME NUMBER 1 IN 2 ROUNDS (TIME:"), std::string::npos);
  EXPECT_EQ(game->Line(24).substr(0, 43), "MATCHES: TIE:     1  WHITE:   0  BLACK:   0");
  EXPECT_EQ(game->FileText("VELMORAN.SCR"), " 1             0             0 \r\n");
  QuitWith("F1");
  EXPECT_FALSE(game->HasFile("VELMORAN.TMP"));
}

// What the speaker played, through SDL's disk driver: the number of samples that are not
// silence.
long SoundingSamples(const std::string& recording) {
  long sounding = 0;
  for (size_t i = 0; i + 1 < recording.size(); i += 2) {
    const int16_t sample = static_cast<int16_t>(static_cast<uint8_t>(recording[i]) |
                                                (static_cast<uint8_t>(recording[i + 1]) << 8));
    sounding += sample != 0;
  }
  return sounding;
}

// With "S" the speaker stays silent through the title click, the turn tones and the quit
// beeps; without it they sound.
TEST_F(PlayerAtTerminal, SoundOffIsSilentSoundOnIsHeard) {
  for (const bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    game = std::make_unique<GameTerminal>();  // a first run each time
    const std::string recording =
        (game->NotesDirectory() / (sound ? "on.raw" : "off.raw")).string();
    GameStart start =
        GameStart().Environment({"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + recording});
    if (!sound) start.args = {"S"};
    ASSERT_TRUE(game->StartGame(start)) << game->Screen();
    EXPECT_NE(game->Line(25).find(sound ? "F2=MUTE" : "F2=SOUND"), std::string::npos);
    ASSERT_TRUE(game->TypeMove("3531")) << game->Screen();
    ASSERT_TRUE(game->WaitFor("ROUND:    2  MOVE:    3  PLAYER: WHITE")) << game->Screen();
    QuitWith("F1");
    ASSERT_TRUE(std::filesystem::exists(recording)) << "no recording of the speaker";
    const std::string samples = testing::ReadWholeFile(recording);
    if (sound) {
      EXPECT_GT(SoundingSamples(samples), 4410);  // more than a tenth of a second of tones
    } else {
      EXPECT_EQ(SoundingSamples(samples), 0);
      // A silent speaker rests: the device gets not even silence, some seconds of game
      // give less than a second of samples.
      EXPECT_LT(samples.size(), 2u * 44100u);
    }
  }
}

// Monochrome, no sound and no mouse, asked for in one lower-case word.
TEST_F(PlayerAtTerminal, MonochromeWithoutSoundOrMouse) {
  ASSERT_TRUE(game->StartGame(GameStart().Args({"msd"}).Term("xterm-256color"))) << game->Screen();
  EXPECT_NE(game->Line(25).find("F2=SOUND"), std::string::npos);
  EXPECT_EQ(game->Line(24).find("F6="), std::string::npos);  // no colour samples
  for (const StyledLine& line : game->Cells()) {
    for (const StyledCell& cell : line) {
      EXPECT_TRUE(cell.fg == -1 || cell.fg == 0 || cell.fg == 7 || cell.fg == 15) << cell.fg;
      EXPECT_TRUE(cell.bg == -1 || cell.bg == 0 || cell.bg == 7) << cell.bg;
    }
  }
  const std::string row24 = game->Line(24);
  game->Pane().SendKeys({"F6", "F9", "F10"});

  // Clicks are not looked at: the man above the king stays.
  game->Pane().Click(GameTerminal::SquareLine(3), GameTerminal::SquareColumn(5) + 1);
  game->Pane().Click(GameTerminal::SquareLine(3), GameTerminal::SquareColumn(1) + 1);
  EXPECT_FALSE(game->WaitFor("MOVE:    2", 2)) << game->Screen();
  EXPECT_EQ(game->Line(24), row24);
  ASSERT_TRUE(game->TypeMove("3531")) << game->Screen();
  ASSERT_TRUE(game->WaitFor("ROUND:    2  MOVE:    3  PLAYER: WHITE")) << game->Screen();
  QuitWith("F1");
  EXPECT_TRUE(game->HasFile("VELMORAN.TMP"));
}

}  // namespace
}  // namespace velmoran
