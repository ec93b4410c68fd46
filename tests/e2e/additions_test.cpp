// The additions a newcomer meets in the first games, in the real program: Backspace in the
// move entry, the best line cleared after the computer's turn, a prompt without an old
// count beside it, F6 recolouring the men at once, and clocks that stand still while the
// instructions are open.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/game_terminal.h"

namespace velmoran {
namespace {

using testing::GameTerminal;
using testing::SquareShows;

// WHITE's clock on row 23 ("WHITE:####### SEC" from column 35), in seconds.
int WhiteSeconds(const GameTerminal& game) {
  return std::stoi(game.Line(23).substr(40, 7));
}

TEST(AdditionsAtTheTerminal, BackspaceClearedTextsColoursAndPausedClocks) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  GameTerminal game;
  // Level 3: BLACK's best line shows moves beside the board while it thinks.
  ASSERT_TRUE(game.StartGame(testing::GameStart().Args({"S"}), {.level = "3"})) << game.Screen();

  // Backspace takes the typed digit back; then the move is typed whole.
  ASSERT_TRUE(game.Answer("YOUR MOVE?", {"3"}, "YOUR MOVE? 3,")) << game.Screen();
  game.Pane().SendKeys({"BSpace"});
  ASSERT_TRUE(game.WaitForNo("YOUR MOVE? 3,")) << game.Screen();
  EXPECT_EQ(game.Line(2).substr(28), "YOUR MOVE?");
  ASSERT_TRUE(game.TypeMove("3532")) << game.Screen();

  // BLACK's turn over, its best line (column 12, lines 12 to 19) is gone.
  ASSERT_TRUE(game.WaitFor("ROUND:    2  MOVE:    3  PLAYER: WHITE")) << game.Screen();
  ASSERT_TRUE(game.WaitFor("YOUR MOVE?")) << game.Screen();
  for (int line = 12; line <= 19; ++line) {
    const std::string text = game.Line(line);
    EXPECT_EQ(text.find("->"), std::string::npos) << line << "\n" << game.Screen();
  }

  // F6: WHITE's men change colour on the board at once.
  const int before = GameTerminal::Square(game.Cells(), 3, 2).fg;
  ASSERT_TRUE(game.Answer("YOUR MOVE?", {"F6"}, "F3:WHITE=KBD")) << game.Screen();
  bool recoloured = false;
  for (int i = 0; i < 30 && !recoloured; ++i) {
    const testing::SquareView man = GameTerminal::Square(game.Cells(), 3, 2);
    recoloured = man.shows == SquareShows::Man && man.fg != before;
    if (!recoloured) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(recoloured) << game.Screen();

  // Esc hands WHITE's move to the computer; WHITE's next prompt has no count beside it.
  game.Pane().SendKeys({"Escape"});
  ASSERT_TRUE(game.WaitFor("ROUND:    3  MOVE:    5  PLAYER: WHITE", 30)) << game.Screen();
  ASSERT_TRUE(game.WaitFor("YOUR MOVE?")) << game.Screen();
  EXPECT_EQ(game.Line(2).find("EVALS:"), std::string::npos) << game.Screen();

  // Three seconds in the instructions do not count on WHITE's clock.
  const int white_before = WhiteSeconds(game);
  ASSERT_TRUE(game.Answer("YOUR MOVE?", {"F5"}, "ESC TO EXIT")) << game.Screen();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  ASSERT_TRUE(game.Answer("ESC TO EXIT", {"Escape"}, "YOUR MOVE?")) << game.Screen();
  EXPECT_LE(WhiteSeconds(game), white_before + 1) << game.Line(23);

  ASSERT_TRUE(game.Answer("YOUR MOVE?", {"F1"}, "QUIT?")) << game.Screen();
  game.Pane().SendKeys({"y"});
  EXPECT_EQ(game.ExitStatus(), 0) << game.Screen();
}

}  // namespace
}  // namespace velmoran
