// velmoran-engine protocol, spoken to real engine processes over pipes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/engine_process.h"
#include "support/engine_tool.h"

namespace velmoran {
namespace {

namespace fs = std::filesystem;
using testing::EngineProcess;

class Protocol : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("velmoran_protocol_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

// The answer's text after "= " (or "=").
std::string Text(const std::string& answer) {
  if (answer.size() >= 2 && answer[0] == '=' && answer[1] == ' ') return answer.substr(2);
  return answer.substr(answer.empty() ? 0 : 1);
}

bool IsOver(const std::string& status) {
  return status != "WHITE to move" && status != "BLACK to move";
}

// A small referee: two engines keep their own copy of the game; the side to move's
// engine chooses a move, the other is told it, and both must agree on the game's state.
TEST_F(Protocol, TwoEnginesPlayAWholeGameToAResult) {
  EngineProcess white, black;
  for (EngineProcess* e : {&white, &black}) {
    ASSERT_EQ(e->Ask("protocol_version"), "= 2");
    ASSERT_EQ(e->Ask("name"), "= velmoran-engine");
    ASSERT_EQ(e->Ask("new_game"), "=");
  }
  ASSERT_EQ(white.Ask("level 2"), "=");
  ASSERT_EQ(white.Ask("seed 11"), "=");
  ASSERT_EQ(black.Ask("level 1"), "=");
  ASSERT_EQ(black.Ask("seed 12"), "=");
  std::vector<std::string> moves;
  std::string status = Text(white.Ask("status"));
  for (int turn = 0; turn < 400 && !IsOver(status); ++turn) {
    EngineProcess& mover = turn % 2 == 0 ? white : black;
    EngineProcess& other = turn % 2 == 0 ? black : white;
    ASSERT_EQ(status, turn % 2 == 0 ? "WHITE to move" : "BLACK to move");
    const std::string answer = mover.Ask("generate_move");
    ASSERT_EQ(answer.rfind("= ", 0), 0u) << answer;
    const std::string move = Text(answer);
    // The move was legal where it was chosen: the other engine lists it and takes it.
    const std::string legal = " " + Text(other.Ask("legal_moves")) + " ";
    ASSERT_NE(legal.find(" " + move + " "), std::string::npos) << move;
    ASSERT_EQ(other.Ask("play " + move), "=") << move;
    moves.push_back(move);
    status = Text(white.Ask("status"));
    ASSERT_EQ(Text(black.Ask("status")), status);
    ASSERT_EQ(white.Ask("show_board"), black.Ask("show_board"));
  }
  ASSERT_TRUE(IsOver(status)) << "no result after " << moves.size() << " moves";
  RecordProperty("moves", static_cast<int>(moves.size()));
  RecordProperty("result", status);
  // Once the game is over neither side moves, and nothing changes.
  EXPECT_EQ(white.Ask("generate_move").rfind("? the game is over", 0), 0u);
  EXPECT_EQ(black.Ask("play " + moves.front()), "? illegal move: the game is over");
  EXPECT_EQ(Text(black.Ask("legal_moves")), "");
  // Both copies of the game save the same bytes, and a third engine continues from them.
  ASSERT_EQ(white.Ask("save " + Path("white.tmp")), "=");
  ASSERT_EQ(black.Ask("save " + Path("black.tmp")), "=");
  EXPECT_EQ(testing::ReadAll(dir_ / "white.tmp"), testing::ReadAll(dir_ / "black.tmp"));
  EngineProcess third;
  ASSERT_EQ(third.Ask("load " + Path("white.tmp")), "=");
  EXPECT_EQ(Text(third.Ask("status")), status);
  EXPECT_EQ(third.Ask("show_board"), white.Ask("show_board"));
  // Taking the last move back reopens the game for the side that made it.
  ASSERT_EQ(white.Ask("undo"), "=");
  EXPECT_EQ(Text(white.Ask("status")), moves.size() % 2 ? "WHITE to move" : "BLACK to move");
  const std::string legal = " " + Text(white.Ask("legal_moves")) + " ";
  EXPECT_NE(legal.find(" " + moves.back() + " "), std::string::npos);
  ASSERT_EQ(white.Ask("quit"), "=");
  std::string rest;
  EXPECT_EQ(white.WaitForExit(rest), 0);
  EXPECT_EQ(rest, "");
}

// Every wrong command gets one "? ..." answer and leaves the game as it was.
TEST_F(Protocol, ErrorsAreAnsweredAndChangeNothing) {
  std::ofstream(dir_ / "garbage.tmp") << "not a saved game\n";
  std::ofstream(dir_ / "bad.rec") << "[KingAssists \"off\"]\n\n1. e3-e1 e3-e2\n";
  EngineProcess e;
  ASSERT_EQ(e.Ask("play e3-c3"), "=");
  ASSERT_EQ(e.Ask("play d1-d2"), "=");
  const std::string board = e.Ask("show_board");
  const std::string status = e.Ask("status");
  const std::string legal = e.Ask("legal_moves");
  struct Case {
    std::string command;
    std::string answer;  // the start of the answer
  };
  const std::vector<Case> cases = {
      {"frobnicate", "? unknown command"},
      {"7 frobnicate", "?7 unknown command"},
      {"PLAY e3-e4", "? unknown command"},
      {"play", "? usage: play MOVE"},
      {"play e3-e4 e4-e5", "? usage: play MOVE"},
      {"play e3", "? not a move"},
      {"play z9-z1", "? not a move"},
      {"play 5,5->5,6", "? not a move"},
      {"play e5-e6", "? illegal move"},  // the king is walled in
      {"play d9-d8", "? illegal move"},  // a piece of BLACK, WHITE to move
      {"play e6-e6", "? illegal move"},
      {"play c3-a1", "? illegal move"},  // diagonal
      {"play c5-c3", "? illegal move"},  // onto a piece
      {"level 0", "? the level is"},
      {"level 10", "? the level is"},
      {"level two", "? the level is"},
      {"level", "? usage: level N"},
      {"seed -1", "? the seed is"},
      {"seed 1x", "? the seed is"},
      {"king_assists maybe", "? king_assists takes on or off"},
      {"coords sideways", "? coords takes board or algebraic"},
      {"known_command", "? usage: known_command COMMAND"},
      {"status now", "? status takes no arguments"},
      {"generate_move 3", "? generate_move takes no arguments"},
      {"load " + Path("absent.tmp"), "? " + Path("absent.tmp") + ": "},
      {"load " + Path("garbage.tmp"), "? " + Path("garbage.tmp") + ": "},
      {"load " + Path("bad.rec"), "? " + Path("bad.rec") + ": "},
      {"load " + dir_.string(), "? " + dir_.string() + ": "},
      {"save " + Path("no/such/dir/x.tmp"),
       "? " + Path("no/such/dir/x.tmp") + ": cannot be written"},
  };
  for (const Case& c : cases) {
    const std::string answer = e.Ask(c.command);
    EXPECT_EQ(answer.rfind(c.answer, 0), 0u) << c.command << " -> " << answer;
    EXPECT_EQ(answer.find('\n'), std::string::npos) << c.command << " -> " << answer;
    EXPECT_EQ(e.Ask("show_board"), board) << c.command;
    EXPECT_EQ(e.Ask("status"), status) << c.command;
    EXPECT_EQ(e.Ask("legal_moves"), legal) << c.command;
  }
  // Blank lines, comments, control characters and an empty game's undo.
  e.Send("\n   \n# a comment\n");
  EXPECT_EQ(e.Ask("\tname # trailing"), "= velmoran-engine");
  EXPECT_EQ(e.Ask("na\x01me"), "= velmoran-engine");
  EXPECT_EQ(e.Ask("new_game"), "=");
  EXPECT_EQ(e.Ask("undo"), "? nothing to undo");
  EXPECT_EQ(e.Ask("42"), "?42 no command");
  // The end of the input ends the protocol cleanly.
  e.CloseInput();
  std::string rest;
  EXPECT_EQ(e.WaitForExit(rest), 0);
  EXPECT_EQ(rest, "");
}

TEST_F(Protocol, ListsAndKnowsItsCommands) {
  EngineProcess e;
  const std::string list = e.Ask("list_commands");
  ASSERT_EQ(list.rfind("= ", 0), 0u);
  for (const char* name :
       {"protocol_version", "name", "version", "known_command", "list_commands", "quit", "new_game",
        "load", "save", "king_assists", "level", "seed", "play", "generate_move", "undo",
        "legal_moves", "show_board", "status"}) {
    EXPECT_NE(("\n" + Text(list) + "\n").find(std::string("\n") + name + "\n"), std::string::npos)
        << name;
    EXPECT_EQ(e.Ask(std::string("known_command ") + name), "= true") << name;
  }
  EXPECT_EQ(e.Ask("known_command genmove"), "= false");
  EXPECT_EQ(e.Ask("3 version").rfind("=3 ", 0), 0u);
}

// Moves in either notation; the initial position's 56 moves of WHITE; the king option.
TEST_F(Protocol, CoordinatesAndTheRuleOption) {
  EngineProcess e;
  const std::string algebraic = Text(e.Ask("legal_moves"));
  EXPECT_EQ(std::count(algebraic.begin(), algebraic.end(), ' ') + 1, 56);
  EXPECT_EQ(algebraic.rfind("e3-a3 e3-b3", 0), 0u) << algebraic;
  ASSERT_EQ(e.Ask("coords board"), "=");
  const std::string board = Text(e.Ask("legal_moves"));
  EXPECT_EQ(board.rfind("3,5->3,1 3,5->3,2", 0), 0u) << board;
  ASSERT_EQ(e.Ask("play 3,5->3,3"), "=");
  ASSERT_EQ(e.Ask("coords algebraic"), "=");
  EXPECT_NE(e.Ask("show_board").find("3  . . W . . . . . .  3"), std::string::npos);
  ASSERT_EQ(e.Ask("king_assists on"), "=");
  ASSERT_EQ(e.Ask("save " + Path("game.tmp")), "=");
  const std::string saved = testing::ReadAll(dir_ / "game.tmp");
  // Line 3: BLACK to move, WHITE first, KingAssists on (-1).
  const size_t line3 = saved.find("\r\n", saved.find("\r\n") + 2) + 2;
  EXPECT_EQ(saved.substr(line3, saved.find("\r\n", line3) - line3),
            " 2             1            -1 ");
}

// The example session of doc/protocol.md is what the engine answers, line for line.
TEST_F(Protocol, TheDocumentedExampleSessionIsWhatTheEngineSays) {
  std::ifstream doc(fs::path(VELMORAN_SOURCE_DIR) / "doc" / "protocol.md");
  ASSERT_TRUE(doc);
  std::string line;
  while (std::getline(doc, line) && line != "## An example session") {
  }
  while (std::getline(doc, line) && line != "```") {
  }
  std::vector<std::string> session;
  while (std::getline(doc, line) && line != "```") session.push_back(line);
  ASSERT_GT(session.size(), 20u);
  EngineProcess e({"protocol"}, dir_.string());
  size_t at = 0;
  int commands = 0;
  while (at < session.size()) {
    ASSERT_EQ(session[at].rfind("> ", 0), 0u) << "line " << at << ": " << session[at];
    std::string expected;
    size_t end = at + 1;
    for (; end < session.size() && !session[end].empty(); ++end)
      expected += (expected.empty() ? "" : "\n") + session[end];
    EXPECT_EQ(e.Ask(session[at].substr(2)), expected) << session[at];
    ++commands;
    at = end + 1;
  }
  EXPECT_GT(commands, 10);
  EXPECT_TRUE(fs::exists(dir_ / "example.tmp"));
}

}  // namespace
}  // namespace velmoran

namespace velmoran {
namespace {

// A shuttle of four moves that captures nothing: a record of `rounds` * 2 rounds.
std::string ShuttleRecord(int rounds) {
  std::string text = "[KingAssists \"off\"]\n\n";
  for (int r = 1; r <= rounds; ++r)
    text += std::to_string(r) + (r % 2 ? ". e3-h3 d9-d8\n" : ". h3-e3 d8-d9\n");
  return text;
}

// A line longer than the protocol keeps is one error answer, given as soon as the limit
// is passed (a stream without line ends is answered too), and the session goes on.
TEST_F(Protocol, AnOverlongLineIsOneErrorAndTheSessionGoesOn) {
  EngineProcess e;
  e.Send("12 name " + std::string(20000, 'x') + "\n");
  EXPECT_EQ(e.ReadAnswer(), "?12 line longer than 8192 bytes");
  EXPECT_EQ(e.Ask("3 name"), "=3 velmoran-engine");
  // Without a line end, the answer comes while the line is still arriving.
  e.Send(std::string(9000, '\0'));
  EXPECT_EQ(e.ReadAnswer(10), "? line longer than 8192 bytes");
  e.Send(std::string(3'000'000, '\0') + "\n");
  EXPECT_EQ(e.Ask("name"), "= velmoran-engine");
}

// The most memory the process has held, in kilobytes (VmHWM), or -1.
long PeakKilobytes(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

// The memory a session holds stays small whatever comes in: a 200 MB line and a long
// game loaded and taken back.
TEST_F(Protocol, MemoryDoesNotGrowWithTheInput) {
  std::ofstream(dir_ / "long.rec") << ShuttleRecord(8000);
  EngineProcess e;
  const std::string zeros(1 << 20, '\0');
  for (int mb = 0; mb < 200; ++mb) e.Send(zeros);
  e.Send("\n");
  EXPECT_EQ(e.ReadAnswer(), "? line longer than 8192 bytes");
  EXPECT_EQ(e.Ask("load " + Path("long.rec")), "=");
  EXPECT_EQ(e.Ask("undo"), "=");
  EXPECT_EQ(e.Ask("undo"), "=");
  EXPECT_EQ(e.Ask("name"), "= velmoran-engine");
  const long peak = PeakKilobytes(e.Pid());
  if (peak < 0) GTEST_SKIP() << "no /proc";
  EXPECT_LT(peak, 60'000) << "kilobytes";
}

// save writes as the game does: aside, then renamed into place. A write that fails (here
// a file-size limit of 0) leaves the old file whole and the session going; a pipe or a
// directory in the file's place is refused at once.
TEST_F(Protocol, SaveReplacesTheFileWholeOrNotAtAll) {
  {
    EngineProcess e;
    ASSERT_EQ(e.Ask("save " + Path("game.tmp")), "=");
  }
  const std::string first = testing::ReadAll(dir_ / "game.tmp");
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(mkfifo(Path("fifo.tmp").c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder.tmp");
  const std::string commands = "play e3-h3\nsave " + Path("game.tmp") + "\nsave " +
                               Path("fifo.tmp") + "\nsave " + Path("folder.tmp") + "\nname\n";
  std::ofstream(dir_ / "commands.txt") << commands;
  // Only the engine has the limit: its answers reach the file through a pipe.
  const std::string shell = "(ulimit -f 0; exec timeout 10 " + std::string(VELMORAN_ENGINE_BINARY) +
                            " protocol <" + Path("commands.txt") + ") | cat >" + Path("out.txt");
  const int raw = std::system(("sh -c '" + shell + "'").c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  const std::string out = testing::ReadAll(dir_ / "out.txt");
  EXPECT_EQ(out.substr(0, 3), "=\n\n") << out;
  EXPECT_NE(out.find("? " + Path("game.tmp") + ": cannot be written (File too large)\n\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("? " + Path("fifo.tmp") + ": is not a regular file\n\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("? " + Path("folder.tmp") + ": is a directory\n\n"), std::string::npos) << out;
  const std::string last = "\n\n= velmoran-engine\n\n";
  EXPECT_EQ(out.substr(out.size() - std::min(out.size(), last.size())), last) << out;
  EXPECT_EQ(testing::ReadAll(dir_ / "game.tmp"), first);
  for (const auto& entry : fs::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find(".new."), std::string::npos)
        << "left behind: " << entry.path();
}

// Position arguments, replay and load take records of one size, up to 1 MiB; a larger
// one is refused as too large, not for a move cut in half.
TEST_F(Protocol, EveryReaderTakesTheSameRecordSizes) {
  const std::string big = ShuttleRecord(9000);  // some 130 KB
  const std::string huge = ShuttleRecord(70000);
  ASSERT_GT(big.size(), 64u * 1024);
  ASSERT_LT(big.size(), 1024u * 1024);
  ASSERT_GT(huge.size(), 1024u * 1024);
  std::ofstream(dir_ / "big.rec") << big;
  std::ofstream(dir_ / "huge.rec") << huge;
  for (const char* command : {"moves", "show", "replay"}) {
    const testing::ToolRun ok =
        testing::RunEngine(dir_, std::string(command) + " " + Path("big.rec"));
    EXPECT_EQ(ok.status, 0) << command << ": " << ok.err;
    const testing::ToolRun refused =
        testing::RunEngine(dir_, std::string(command) + " " + Path("huge.rec"));
    EXPECT_EQ(refused.status, 2) << command;
    EXPECT_EQ(refused.err, "velmoran-engine: " + Path("huge.rec") +
                               ": larger than 1 MiB, longer than any saved game or game record\n");
  }
  EngineProcess e;
  EXPECT_EQ(e.Ask("load " + Path("big.rec")), "=");
  EXPECT_EQ(e.Ask("status"), "= WHITE to move");
  EXPECT_EQ(
      e.Ask("load " + Path("huge.rec")),
      "? " + Path("huge.rec") + ": larger than 1 MiB, longer than any saved game or game record");
}

}  // namespace
}  // namespace velmoran
