// The real program records the games it finishes in VELMORAN.REC. When the file cannot
// take them, the game plays as always and the player reads why on standard error, once,
// after the terminal is given back: the records say why they kept a damaged file as it
// was, the file store names a file it could not write.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "rules/game_record.h"
#include "support/game_terminal.h"
#include "support/saved_positions.h"

namespace velmoran {
namespace {

using testing::GameStart;
using testing::GameTerminal;

// Resumes the game whose king stands beside the edge, wins it, and quits at the next-game
// prompt; standard error goes to a file of the test's own.
void WinAndQuit(GameTerminal& game) {
  std::ofstream(game.Directory() / "VELMORAN.TMP", std::ios::binary)
      << testing::KingBesideTheEdgeGame();
  const std::string errors = (game.NotesDirectory() / "stderr").string();
  ASSERT_TRUE(game.StartGame(GameStart().Around("", " 2>" + errors), {.king = ""}))
      << game.Screen();
  ASSERT_TRUE(game.TypeMove("2212")) << game.Screen();
  ASSERT_TRUE(game.WaitFor("PRESS ANY KEY FOR NEXT GAME")) << game.Screen();
  ASSERT_TRUE(game.Answer("PRESS ANY KEY FOR NEXT GAME", {"F1"}, "QUIT?")) << game.Screen();
  game.Pane().SendKeys({"y"});
  EXPECT_EQ(game.ExitStatus(), 0) << game.Screen();
  EXPECT_TRUE(game.TerminalRestored());
}

std::string Errors(const GameTerminal& game) {
  return testing::ReadWholeFile(game.NotesDirectory() / "stderr");
}

// A damaged file is left as it was, and the player is told why once the game is over.
TEST(GameRecordsOfTheRealGame, ADamagedFileStaysAsItWasAndThePlayerIsToldWhy) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  GameTerminal game;
  const std::string damaged = "[Event \"velmoran\"]\n\n1. e3-h3 zz\n";
  std::ofstream(game.Directory() / "VELMORAN.REC", std::ios::binary) << damaged;
  WinAndQuit(game);
  EXPECT_EQ(game.FileText("VELMORAN.REC"), damaged);
  EXPECT_EQ(Errors(game),
            "velmoran: the records of 1 game of this run could not be written: VELMORAN.REC is "
            "not a file of game records (line 3: \"zz\" is not a move); the file was left as it "
            "was.\n");
}

TEST(GameRecordsOfTheRealGame, AFinishedGameIsAppendedAndNothingIsSaid) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  GameTerminal game;
  WinAndQuit(game);
  const GameRecordsRead read = ReadGameRecords(game.FileText("VELMORAN.REC"));
  ASSERT_TRUE(read.ok) << read.error;
  ASSERT_EQ(read.records.size(), 1u);
  EXPECT_EQ(read.records[0].Tag("Result"), "WHITE");
  EXPECT_EQ(read.records[0].Tag("Termination"), "king escaped");
  EXPECT_EQ(read.records[0].moves.size(), 1u);
  EXPECT_EQ(Errors(game), "");
  EXPECT_FALSE(game.HasFile("VELMORAN.MOV"));
}

TEST(GameRecordsOfTheRealGame, ADirectoryInTheFilesPlaceStaysAndThePlayerIsToldAfterwards) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  GameTerminal game;
  std::filesystem::create_directory(game.Directory() / "VELMORAN.REC");
  WinAndQuit(game);
  EXPECT_TRUE(std::filesystem::is_directory(game.Directory() / "VELMORAN.REC"));
  // Named once with the files the game could not write, and the reason.
  EXPECT_EQ(Errors(game), "velmoran: could not write VELMORAN.REC in " +
                              std::filesystem::canonical(game.Directory()).string() +
                              ": Is a directory\n");
}

TEST(GameRecordsOfTheRealGame, APipeInTheFilesPlaceNeverHoldsThePlayUp) {
  if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  GameTerminal game;
  const auto pipe = game.Directory() / "VELMORAN.REC";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  WinAndQuit(game);
  // Nothing ever opened the pipe to write or wait on it: the game replaced it by the file.
  const GameRecordsRead read = ReadGameRecords(game.FileText("VELMORAN.REC"));
  EXPECT_TRUE(read.ok) << read.error;
}

}  // namespace
}  // namespace velmoran
