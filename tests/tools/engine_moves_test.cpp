// velmoran-engine moves: run as a program on saved-game files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/game_state.h"
#include "play/working_levels.h"
#include "play/game_position.h"
#include "shell/program_state.h"
#include "shell/saved_game.h"
#include "support/engine_tool.h"

namespace velmoran {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::Lines;
using testing::ToolRun;

// Runs the moves command on files written by the tests and checks the exact lines it prints, or
// the single error line it gives. SetUp leaves the global Game record at the initial position. A
// test may change Game, then turns it into text with SavedText, stores the text with Write and
// passes the path to Engine. SavedText reads Game when it is called, so changes have to come
// before it. It can also replace one line, which is how damaged files are made from a good one.
class EngineMoves : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("velmoran_engine_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    ResetProgramState();
    NewGamePosition();
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  // The saved-game text of the game-state record, with `line` (1-based) replaced.
  std::string SavedText(int line = 0, const std::string& replacement = "") {
    std::string text = WriteSavedGameText();
    if (line == 0) return text;
    std::vector<std::string> lines;
    // Splits at each "\r\n" and steps over its two characters. This relies on the last line being
    // ended in the same way as the others.
    for (size_t at = 0; at < text.size();) {
      const size_t end = text.find("\r\n", at);
      lines.push_back(text.substr(at, end - at));
      at = end + 2;
    }
    lines[line - 1] = replacement;
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
  }
  ToolRun Engine(const std::string& args) { return testing::RunEngine(dir_, args); }
  fs::path dir_;
};

TEST_F(EngineMoves, InitialGamePrintsCountsScoresFigureAndSortedMoves) {
  const fs::path file = Write("VELMORAN.TMP", SavedText());
  // Screen coordinates with WHITE's home row at the top: the game's own row numbers.
  const ToolRun r = Engine("moves --coords screen --home-row top " + file.string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const auto lines = Lines(r.out);
  // Two lines of figures, one with the side to move, then WHITE's 56 moves. BLACK's 80 are counted
  // in the heading but not listed.
  ASSERT_EQ(lines.size(), 3u + 56u);
  EXPECT_EQ(lines[0], "WHITE moves 56 score 56 figure 56");
  EXPECT_EQ(lines[1], "BLACK moves 80 score 55 figure 2951");
  EXPECT_EQ(lines[2], "WHITE to move");
  // The moves are WHITE's legal moves, each once, in ascending numeric order.
  LoadGamePosition();
  // The expected moves come from the move generator in this process. The position is loaded and
  // copied to level 1 before GenerateMoves(1) fills that level's list, and the list is read from
  // index 1, not 0.
  CopyLevelDown(1);
  GenerateMoves(1);
  std::vector<std::string> expected;
  for (int m = 1; m <= Game.MoveCount(1); ++m) {
    const MoveRecord& mv = Game.MoveList[1][m];
    expected.push_back(std::to_string(mv.FromRow) + "," + std::to_string(mv.FromCol) + "->" +
                       std::to_string(mv.ToRow) + "," + std::to_string(mv.ToCol));
  }
  // Compares the four numbers in turn: from row, from column, to row, to column. So 3,5->3,1 comes
  // before 3,5->3,2, and both come before a move from row 4.
  auto numeric = [](const std::string& a, const std::string& b) {
    int x[4], y[4];
    std::sscanf(a.c_str(), "%d,%d->%d,%d", &x[0], &x[1], &x[2], &x[3]);
    std::sscanf(b.c_str(), "%d,%d->%d,%d", &y[0], &y[1], &y[2], &y[3]);
    return std::lexicographical_compare(x, x + 4, y, y + 4);
  };
  std::sort(expected.begin(), expected.end(), numeric);
  // Comparing the whole lists catches a move that is missing, doubled or out of place.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 3, lines.end()), expected);
  EXPECT_EQ(lines[3], "3,5->3,1");
}

TEST_F(EngineMoves, JsonHoldsTheSameFigures) {
  // Set before SavedText, so that the file has BLACK to move. The figures of both sides stay those
  // of the text output, and just the list of legal moves changes sides.
  Game.SideToMove = BLACK;
  const fs::path file = Write("black.tmp", SavedText());
  const ToolRun r = Engine("moves --json --coords screen --home-row top " + file.string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"side_to_move\":\"BLACK\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"white\":{\"moves\":56,\"score\":56,\"figure\":56}"), std::string::npos);
  EXPECT_NE(r.out.find("\"black\":{\"moves\":80,\"score\":55,\"figure\":2951}"), std::string::npos);
  EXPECT_NE(r.out.find("\"legal_moves\":[\"1,4->1,1\","), std::string::npos);
  // Each move holds one '>' in its arrow, so this counts the listed moves: BLACK's 80.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '>'), 80);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
}

// A pipe, a device or a directory in the place of the position file or the record: one
// error line at once, never a wait for a writer that does not come nor a read without
// end, and a directory called one.
TEST_F(EngineMoves, OnlyRegularFilesAreRead) {
  const fs::path fifo = dir_ / "fifo.tmp";
  // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
  // here does. The tool has to find out what kind of file it is without such an open.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder.tmp");
  const std::vector<std::pair<fs::path, std::string>> files = {
      {fifo, "is not a regular file"},
      {fs::path("/dev/zero"), "is not a regular file"},
      {dir_ / "folder.tmp", "is a directory"}};
  for (const char* command : {"moves", "replay", "show", "perft --depth 1 "}) {
    for (const auto& [file, says] : files) {
      const fs::path out = dir_ / "stdout.txt";
      const fs::path err = dir_ / "stderr.txt";
      // A tool that waited would be stopped after five seconds (status 124).
      const std::string cmd = "timeout 5 " + std::string(VELMORAN_ENGINE_BINARY) + " " + command +
                              " " + file.string() + " >" + out.string() + " 2>" + err.string();
      // std::system returns a wait status, not the exit code, so it is first checked that the
      // shell ended normally and then the code is taken out.
      const int raw = std::system(cmd.c_str());
      ASSERT_TRUE(WIFEXITED(raw)) << command << " " << file;
      EXPECT_EQ(WEXITSTATUS(raw), 2) << command << " " << file;
      EXPECT_EQ(testing::ReadAll(out), "") << command << " " << file;
      // Compared whole, so the message must name the file and the reason and add nothing else.
      EXPECT_EQ(testing::ReadAll(err), "velmoran-engine: " + file.string() + ": " + says + "\n")
          << command;
    }
  }
}

TEST_F(EngineMoves, BadInputIsOneErrorLineAndStatusTwo) {
  struct Case {
    const char* name;
    std::string text;
    const char* args;  // before the file name
    const char* says;  // part of the message
  };
  const std::string good = SavedText();
  // The damaged files differ from a good one in length, in one line or in being no text at all.
  // The binary one is given its length because it starts with a zero byte, which would otherwise
  // end the string at once. The last case has a good file and a bad option.
  const std::vector<Case> cases = {
      {"empty.tmp", "", "moves", ""},
      {"short.tmp", good.substr(0, good.size() / 2), "moves", ""},
      {"huge_number.tmp", SavedText(4, " 9  99999  1  1 "), "moves", ""},
      {"rows_zero.tmp", SavedText(4, " 0  9  1  1 "), "moves", ""},
      {"rows_ten.tmp", SavedText(4, " 10  9  1  1 "), "moves", ""},
      {"cell_code.tmp", SavedText(6, " 0  0  0  0  7  1  1  0  0  0 "), "moves", ""},
      {"letters.tmp", SavedText(1, " 1  5  x  0  0 "), "moves", ""},
      {"binary.tmp", std::string("\0\xff\x01 12 \r\n", 7), "moves", ""},
      {"option.tmp", good, "moves --fast", "unknown option \"--fast\""},
  };
  for (const Case& c : cases) {
    const fs::path file = Write(c.name, c.text);
    const ToolRun r = Engine(std::string(c.args) + " " + file.string());
    EXPECT_EQ(r.status, 2) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_EQ(Lines(r.err).size(), 1u) << c.name << ": " << r.err;
    EXPECT_EQ(r.err.rfind("velmoran-engine: " + file.string() + ": ", 0), 0u) << r.err;
    // An empty says is found in any message, so for those cases the wording is left open and just
    // the form is checked: one line that starts with the tool and the file.
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  const ToolRun missing = Engine("moves " + (dir_ / "absent.tmp").string());
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "velmoran-engine: " + (dir_ / "absent.tmp").string() +
                             ": cannot be opened for reading\n");
}

}  // namespace
}  // namespace velmoran
