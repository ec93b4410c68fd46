// A game saved through velmoran-engine's protocol is the game's own saved game: the real
// program resumes it where the protocol left it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/engine_process.h"
#include "support/engine_tool.h"
#include "support/game_terminal.h"

namespace velmoran {
namespace {

using testing::EngineProcess;
using testing::GameTerminal;

// The protocol's diagram in board coordinates (board row 1 at the top, as the game shows
// it with WHITE's home row at the top) in the screen picture's letters.
std::string PictureOf(const std::string& diagram) {
  std::string picture;
  size_t at = diagram.find('\n') + 1;  // after "="
  at = diagram.find('\n', at) + 1;     // after the column numbers
  for (int row = 1; row <= 9; ++row) {
    const size_t end = diagram.find('\n', at);
    const std::string line = diagram.substr(at, end - at);
    for (int c = 0; c < 9; ++c) {
      const char shown = line[static_cast<size_t>(3 + 2 * c)];
      picture += shown == 'W' || shown == 'B' ? 'm' : shown == 'K' ? 'k' : '.';
    }
    picture += '\n';
    at = end + 1;
  }
  return picture;
}

TEST(EngineSavedGame, TheGameResumesWhatTheProtocolSaved) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  GameTerminal game;
  EngineProcess engine;
  ASSERT_EQ(engine.Ask("king_assists on"), "=");
  // Four men move; the king stays on the throne, so every square shows a piece or nothing.
  for (const char* move : {"e3-c3", "d1-d2", "c3-c2", "f1-f2"})
    ASSERT_EQ(engine.Ask(std::string("play ") + move), "=") << move;
  ASSERT_EQ(engine.Ask("status"), "= WHITE to move");
  ASSERT_EQ(engine.Ask("save " + (game.Directory() / "VELMORAN.TMP").string()), "=");
  // Drawn as the game shows it with WHITE's home row at the top, as answered below.
  ASSERT_EQ(engine.Ask("home_row top"), "=");
  const std::string picture = PictureOf(engine.Ask("show_board"));

  // A resumed game asks for the home row and the level, not the king option.
  ASSERT_TRUE(game.StartGame({}, {.king = ""})) << game.Screen();
  EXPECT_EQ(game.Line(1).substr(0, 50), "GAME:    1  ROUND:    3  MOVE:    5  PLAYER: WHITE");
  EXPECT_NE(game.Screen().find("KING CAN CAPTURE"), std::string::npos) << game.Screen();
  EXPECT_EQ(game.BoardPicture(), picture);
  ASSERT_TRUE(game.Answer("F1=QUIT", {"F1"}, "QUIT?")) << game.Screen();
  game.Pane().SendKeys({"y"});
  EXPECT_EQ(game.ExitStatus(), 0) << game.Screen();
}

}  // namespace
}  // namespace velmoran
