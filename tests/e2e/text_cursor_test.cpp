// The terminal's own text cursor in the real program: shown where a prompt waits for its
// answer (curs_set through ncurses, read back from tmux), hidden while nothing is asked.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/game_terminal.h"

namespace velmoran {
namespace {

using testing::GameTerminal;

// "shown x,y" or "hidden", x and y counted from 0 as tmux gives them.
std::string CursorOf(GameTerminal& game) {
  const std::string flag = game.Pane().Format("#{cursor_flag}");
  if (flag.find('1') == std::string::npos) return "hidden";
  std::string at = game.Pane().Format("#{cursor_x},#{cursor_y}");
  while (!at.empty() && (at.back() == '\n' || at.back() == ' ')) at.pop_back();
  return "shown " + at;
}

// Waits a little for the cursor to be where it is expected (the terminal is redrawn
// shortly after the program's screen changes).
bool CursorBecomes(GameTerminal& game, const std::string& expected) {
  for (int i = 0; i < 50; ++i) {
    if (CursorOf(game) == expected) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

TEST(TextCursorAtTheTerminal, StandsAtEachPromptsAnswerAndIsHiddenOtherwise) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  GameTerminal game;
  ASSERT_TRUE(game.Start(testing::GameStart().Args({"S"})));
  ASSERT_TRUE(game.WaitFor("PRESS SPACE BAR TO BEGIN-")) << game.Screen();
  EXPECT_TRUE(CursorBecomes(game, "hidden")) << CursorOf(game);
  ASSERT_TRUE(game.PassTitle()) << game.Screen();
  ASSERT_TRUE(game.WaitFor("WHITE HOME ROW AT BOTTOM (1) OR TOP (2) OF SCREEN?"));
  EXPECT_TRUE(CursorBecomes(game, "shown 51,5")) << CursorOf(game);
  ASSERT_TRUE(game.AnswerSetup("2", "N", "1")) << game.Screen();
  EXPECT_TRUE(CursorBecomes(game, "shown 39,1")) << CursorOf(game) << game.Screen();
  ASSERT_TRUE(game.Answer("YOUR MOVE?", {"F1"}, "QUIT?")) << game.Screen();
  EXPECT_TRUE(CursorBecomes(game, "shown 42,11")) << CursorOf(game);
  game.Pane().SendKeys({"n"});
  ASSERT_TRUE(game.WaitForNo("QUIT?")) << game.Screen();
  EXPECT_TRUE(CursorBecomes(game, "shown 39,1")) << CursorOf(game);
  ASSERT_TRUE(game.Answer("YOUR MOVE?", {"F1"}, "QUIT?")) << game.Screen();
  game.Pane().SendKeys({"y"});
  EXPECT_EQ(game.ExitStatus(), 0) << game.Screen();
}

}  // namespace
}  // namespace velmoran
