// velmoran-engine as a user meets it on the command line: help, the initial position,
// both notations, diagrams, perft, matches and their records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "rules/history.h"
#include "play/working_levels.h"
#include "rules/perft.h"
#include "play/game_position.h"
#include "shell/program_state.h"
#include "shell/saved_game.h"
#include "support/engine_process.h"
#include "support/engine_tool.h"
#include "support/rules_board.h"
#include "tools/engine/game_record.h"
#include "tools/engine/game_session.h"

namespace velmoran {
namespace {

namespace fs = std::filesystem;
using testing::Lines;
using testing::ToolRun;

// Runs the engine tool as a separate program and checks its exit status, stdout and stderr.
// Expected results often come from the same rules code called inside the test. A test typically
// sets up the global Game record, writes it out with SaveHere, gives the file to Engine and
// compares the printed lines with Game. Game is shared with the code under test in this process,
// so it must be complete before SaveHere is called, and replaying a record overwrites it. Files
// live in dir_, which is made before each test and removed after it.
class EngineCommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name are both in the path, so tests running at the same time
    // in different processes do not write into each other's files.
    dir_ = fs::temp_directory_path() /
           ("velmoran_cli_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    // Game outlives a single test, so what an earlier test left in it is reset before the next one
    // builds its position.
    ResetProgramState();
  }
  void TearDown() override { fs::remove_all(dir_); }
  ToolRun Engine(const std::string& args) { return testing::RunEngine(dir_, args); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // The game-state record's position as a saved game.
  std::string SaveHere(const std::string& name) {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the returned path reaches the tool. Set Game up first: later changes to it do not
    // reach the file.
    std::ofstream(dir_ / name, std::ios::binary) << WriteSavedGameText();
    return Path(name);
  }
  // A bad command: status 2, nothing on stdout, one line on stderr.
  void ExpectRefused(const std::string& args) {
    const ToolRun r = Engine(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.out, "") << args;
    // rfind with start 0 can match at the very beginning and nowhere else, so this asks whether
    // stderr starts with the tool's name.
    EXPECT_EQ(r.err.rfind("velmoran-engine: ", 0), 0u) << args << ": " << r.err;
    // Counting line ends fails both for a message of several lines and for one that lacks its
    // final newline.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
  }
  fs::path dir_;
};

TEST_F(EngineCommandLine, HelpAndVersionGoToStdoutWithStatusZero) {
  const ToolRun help = Engine("--help");
  ASSERT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  for (const char* command :
       {"moves", "search", "bench", "show", "perft", "protocol", "match", "replay", "help"}) {
    // The name must stand at the start of an indented line with a space after it, so a mention of
    // the command inside another sentence of the help does not count as its entry.
    EXPECT_NE(help.out.find(std::string("\n  ") + command + " "), std::string::npos) << command;
    for (const std::string& args :
         {"help " + std::string(command), std::string(command) + " --help"}) {
      const ToolRun one = Engine(args);
      EXPECT_EQ(one.status, 0) << args;
      EXPECT_EQ(one.out.rfind(std::string("usage: velmoran-engine ") + command, 0), 0u)
          << args << ": " << one.out;
    }
  }
  const ToolRun version = Engine("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("velmoran-engine ") + VELMORAN_VERSION + "\n");
  // Without a command the overview goes to stderr, as a usage error.
  const ToolRun none = Engine("");
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.out, "");
  // The same text as --help, compared whole, but on the other stream: a script that reads stdout
  // gets nothing from a call without a command.
  EXPECT_EQ(none.err, help.out);
  ExpectRefused("help frobnicate");
  ExpectRefused("frobnicate");
}

// The diagram shows every square as the game has it, drawn as the game's screen draws it
// for the home row (WHITE's at the bottom unless something says otherwise); the rows are
// numbered from WHITE's home edge in algebraic coordinates, from the top in screen ones.
TEST_F(EngineCommandLine, ShowDrawsThePositionWithCoordinatesAndTheSideToMove) {
  NewGamePosition();
  // The initial position is the same read from the top or from the bottom, so a diagram drawn
  // upside down would go unnoticed. Moving the man from e3 to h3 and blocking the empty b2 breaks
  // that symmetry, while the totals stay at 9 and 16.
  Game.GameBoard[3][5] = EMPTY;
  Game.GameBoard[3][8] = WHITE_MAN;
  Game.GameBoard[2][2] = BLOCKED;
  Game.SideToMove = BLACK;
  // The squares were written directly, past the code that plays moves, so the pieces are counted
  // again before the record is saved.
  CountPieces();
  const std::string file = SaveHere("game.tmp");
  for (const char* coords : {"algebraic", "screen"}) {
    for (const char* home : {"", "bottom", "top"}) {
      // With an empty home the option is left out altogether, which checks that the default for
      // this file is the same as --home-row bottom.
      const ToolRun r = Engine("show " + file + " --coords " + coords +
                               (*home ? std::string(" --home-row ") + home : ""));
      ASSERT_EQ(r.status, 0) << r.err;
      const auto lines = Lines(r.out);
      ASSERT_EQ(lines.size(), 14u) << r.out;
      const bool algebraic = coords[0] == 'a';
      // For the empty string home[0] is the terminating zero, not 't', so the case without the
      // option counts as bottom.
      const bool bottom = home[0] != 't';
      EXPECT_EQ(lines[0], algebraic ? "   a b c d e f g h i" : "   1 2 3 4 5 6 7 8 9");
      EXPECT_EQ(lines[10], lines[0]);
      for (int i = 1; i <= 9; ++i) {
        // Line i of the diagram shows row 10 - i when the home row is at the bottom, and row i
        // when it is at the top. With i = 3 and the home row at the bottom that is row 7, labelled
        // 7 in algebraic coordinates and 3 in screen ones.
        const int row = bottom ? 10 - i : i;
        const int label = algebraic ? row : i;
        const std::string& line = lines[static_cast<size_t>(i)];
        ASSERT_EQ(line.substr(0, 3), std::to_string(label) + "  ") << line;
        ASSERT_EQ(line.substr(line.size() - 3), "  " + std::to_string(label)) << line;
        for (int c = 1; c <= 9; ++c) {
          // Three characters of label come first, then one square every second character: column 1
          // is at index 3, column 9 at index 19.
          const char shown = line[static_cast<size_t>(3 + 2 * (c - 1))];
          const int16_t code = Game.GameBoard[row][c];
          const char expected = code == WHITE_MAN    ? 'W'
                                : code == WHITE_KING ? 'K'
                                : code == BLACK_MAN  ? 'B'
                                : code == BLOCKED    ? 'X'
                                                     : '.';
          EXPECT_EQ(shown, expected) << coords << " row " << row << " column " << c;
        }
      }
      EXPECT_EQ(lines[11], "WHITE 9  BLACK 16  KingAssists off");
      EXPECT_EQ(
          lines[12].rfind(
              std::string("WHITE's home row (row 1) at the ") + (bottom ? "bottom" : "top"), 0),
          0u)
          << lines[12];
      EXPECT_EQ(lines[13], "BLACK to move");
    }
  }
  const ToolRun initial = Engine("show --initial --king-assists on");
  ASSERT_EQ(initial.status, 0);
  EXPECT_EQ(Lines(initial.out)[5], "5  B B W W K W W B B  5");
  EXPECT_EQ(Lines(initial.out)[11], "WHITE 9  BLACK 16  KingAssists on");
  EXPECT_EQ(Lines(initial.out)[12],
            "WHITE's home row (row 1) at the bottom (the home row the game was played with is "
            "not known; --home-row top turns it over)");
  EXPECT_EQ(Lines(initial.out)[13], "WHITE to move");
  // The refused value gets its own message, which names the value that replaces it, so the text is
  // checked as well as the status.
  const ToolRun old_name = Engine("show --initial --coords board");
  EXPECT_EQ(old_name.status, 2);
  EXPECT_NE(old_name.err.find("--coords board is now --coords screen"), std::string::npos)
      << old_name.err;
}

TEST_F(EngineCommandLine, MovesAndSearchTakeTheInitialPositionAndAlgebraicCoordinates) {
  NewGamePosition();
  const std::string file = SaveHere("initial.tmp");
  const ToolRun from_file = Engine("moves " + file);
  const ToolRun initial = Engine("moves --initial");
  ASSERT_EQ(initial.status, 0) << initial.err;
  // --initial has to give exactly the output of a saved initial position, so the two ways of
  // naming it cannot drift apart.
  EXPECT_EQ(initial.out, from_file.out);
  const ToolRun top = Engine("moves --initial --coords screen --home-row top");
  const ToolRun bottom = Engine("moves --initial --coords screen --home-row bottom");
  const auto algebraic_lines = Lines(initial.out);
  const auto top_lines = Lines(top.out);
  const auto bottom_lines = Lines(bottom.out);
  ASSERT_EQ(top_lines.size(), algebraic_lines.size());
  ASSERT_EQ(bottom_lines.size(), algebraic_lines.size());
  // Three heading lines come before the moves, so index 3 is the first move. It is the same move
  // in all three outputs: from row 3, column 5 to column 1. Screen rows with the home row at the
  // bottom are 10 - 3 = 7. The list is therefore not sorted again by the numbers shown, which
  // would put a smaller screen row first.
  EXPECT_EQ(algebraic_lines[3], "e3-a3");
  EXPECT_EQ(top_lines[3], "3,5->3,1");
  EXPECT_EQ(bottom_lines[3], "7,5->7,1");
  const ToolRun search = Engine("search --initial --level 1 --seed 3");
  ASSERT_EQ(search.status, 0) << search.err;
  // The move is on the third line of the output after a label of five characters. Which move is
  // chosen is not pinned, just that it is among the legal ones listed by the moves command.
  const std::string move = Lines(search.out)[2].substr(5);
  EXPECT_NE(std::find(algebraic_lines.begin() + 3, algebraic_lines.end(), move),
            algebraic_lines.end())
      << move;
  // A position can be named in one way at a time: --initial together with a file is refused, and
  // so is --initial with --game, which picks a game from a file of records.
  ExpectRefused("moves --initial " + file);
  ExpectRefused("moves --initial --coords chess");
  ExpectRefused("moves --initial --home-row left");
  ExpectRefused("search --initial " + file + " --level 1");
  ExpectRefused("search --initial --level 1 --game 2");
}

TEST_F(EngineCommandLine, PerftCountsAsTheRulesDoAndDivides) {
  NewGamePosition();
  Game.KingAssists = true;
  // Counted in this process on the same position and with the same KingAssists setting as the
  // command below. If the setting differed, the two counts could differ without any error in the
  // tool.
  const uint64_t expected = Perft(3);
  const ToolRun r = Engine("perft --initial --king-assists on --depth 3");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out)[0], "depth 3 nodes " + std::to_string(expected));
  const ToolRun divide = Engine("perft --initial --king-assists on --depth 3 --divide");
  ASSERT_EQ(divide.status, 0) << divide.err;
  const auto lines = Lines(divide.out);
  // One line for each of the 56 first moves, then three closing lines, of which the first repeats
  // the number of moves.
  ASSERT_EQ(lines.size(), 56u + 3u);
  uint64_t sum = 0;
  // A divide line is a move, a space and its count, so the number starts after the first space.
  // The parts must add up to the undivided count.
  for (size_t i = 0; i < 56; ++i) sum += std::stoull(lines[i].substr(lines[i].find(' ') + 1));
  EXPECT_EQ(sum, expected);
  EXPECT_EQ(lines[56], "moves 56");
  const ToolRun json =
      Engine("perft --initial --depth 1 --divide --json --coords screen --home-row top");
  ASSERT_EQ(json.status, 0);
  // At depth 1 each first move leads to exactly one position, so its own count is 1 and the total
  // equals the number of moves, 56.
  EXPECT_EQ(json.out.rfind(
                "{\"depth\":1,\"nodes\":56,\"divide\":[{\"move\":\"3,5->3,1\",\"nodes\":1}", 0),
            0u)
      << json.out;
  // Besides a missing or unreadable depth, the list covers depths 0 and 11 and a call that names
  // no position.
  for (const char* bad :
       {"perft --initial", "perft --initial --depth 0", "perft --initial --depth 11",
        "perft --initial --depth x", "perft --depth 2", "perft --initial --depth"})
    ExpectRefused(bad);
}

// A deep count tells its progress on stderr, one line a first move, so that a count that
// would take years can be judged and stopped; the count itself is unchanged.
TEST_F(EngineCommandLine, DeepPerftTellsItsProgress) {
  ResetGameState();
  // Few pieces are on the board, which keeps a count of six plies small enough to run twice in a
  // test, here and in the tool.
  testing_support::SetUpPieces("K55 B19 B91");
  const std::string file = SaveHere("sparse.tmp");
  // This number is also the number of progress lines expected, since the tool reports once after
  // each first move.
  const int first_moves = CountLegalMoves(0, WHITE);
  const uint64_t expected = Perft(6);
  const ToolRun r = Engine("perft " + file + " --depth 6");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out)[0], "depth 6 nodes " + std::to_string(expected));
  const auto progress = Lines(r.err);
  ASSERT_EQ(progress.size(), static_cast<size_t>(first_moves)) << r.err;
  EXPECT_EQ(progress.front().rfind(
                "perft: 1 of " + std::to_string(first_moves) + " first moves counted, ", 0),
            0u)
      << progress.front();
  const std::string all = std::to_string(first_moves);
  EXPECT_EQ(progress.back().rfind("perft: " + all + " of " + all + " first moves counted", 0), 0u)
      << progress.back();
  // After the last first move nothing is left to count, so the estimate must have come down to
  // zero, however fast the machine is.
  EXPECT_NE(progress.back().find("about 0 s to go"), std::string::npos) << progress.back();
  // Shallow counts stay quiet.
  EXPECT_EQ(Engine("perft " + file + " --depth 5").err, "");
}

// A match gives the same games whatever the number of workers; its records replay to the
// ending the match names, and the game continues from them.
TEST_F(EngineCommandLine, MatchResultsAndRecordsDoNotDependOnTheWorkers) {
  // The seed is fixed and both runs share these arguments, so the number of threads and the
  // directory of the records are all that differs between them.
  const std::string args = "match --levels 1,2 --games 6 --seed 9 --max-rounds 60 ";
  const ToolRun one = Engine(args + "--threads 1 --records " + Path("one"));
  ASSERT_EQ(one.status, 0) << one.err;
  const ToolRun three = Engine(args + "--threads 3 --records " + Path("three"));
  ASSERT_EQ(three.status, 0) << three.err;
  // Everything but the time per move, the last column of the table.
  auto without_times = [](const std::string& out) {
    std::string kept;
    // In lines starting with "level " the text from the last space on is cut off, which removes
    // the last column. Other lines are kept whole, so results and totals are still compared.
    for (const std::string& line : Lines(out))
      kept += (line.rfind("level ", 0) == 0 ? line.substr(0, line.rfind(' ')) : line) + "\n";
    return kept;
  };
  EXPECT_EQ(without_times(one.out), without_times(three.out));
  const auto lines = Lines(one.out);
  // Six lines, one a game, then five lines of summary, in which the table's heading is the second,
  // at index 7.
  ASSERT_EQ(lines.size(), 6u + 5u) << one.out;
  // The two levels change colours from game to game: level 1 has WHITE in odd games and level 2 in
  // even ones.
  EXPECT_EQ(lines[0].rfind("game 1: level 1 (WHITE) - level 2 (BLACK): ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("game 2: level 2 (WHITE) - level 1 (BLACK): ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[7].rfind("player ", 0), 0u);
  for (int g = 1; g <= 6; ++g) {
    char name[32];
    // The number is padded to four digits, so game 1 is game-0001.rec.
    std::snprintf(name, sizeof name, "game-%04d.rec", g);
    const std::string text = testing::ReadAll(dir_ / "one" / name);
    // Compared as raw text, tags included, so a record may hold nothing that depends on the thread
    // that played the game or on its directory.
    ASSERT_EQ(text, testing::ReadAll(dir_ / "three" / name)) << name;
    const GameRecordRead read = ReadGameRecord(text);
    ASSERT_TRUE(read.ok) << read.error;
    const std::string result = read.record.Tag("Result");
    const std::string ending = read.record.Tag("Termination");
    EXPECT_NE(lines[static_cast<size_t>(g - 1)].find(ending), std::string::npos);
    EXPECT_EQ(read.record.Tag("White"), g % 2 ? "level 1" : "level 2");
    // Replayed through the rules, the record ends as the match says.
    int played = 0;
    std::string error;
    // Playing the record leaves Game at the final position. The outcome, the repeat check and the
    // side to move below are all read from there, so nothing in the loop may change Game before
    // they are done.
    ASSERT_TRUE(PlayRecordedGame(read.record, played, error)) << error;
    // A round is a move by each side, and a game may end after WHITE's, so the division rounds up:
    // both 119 and 120 moves make 60 rounds.
    EXPECT_EQ(std::to_string((played + 1) / 2), read.record.Tag("Rounds"));
    const GameOutcome outcome = CurrentOutcome();
    // Repetition and the round limit are checked by their own evidence, the history and the number
    // of moves. For other endings the outcome computed from the final position must say that the
    // game is over and name the winner.
    if (ending == "repeated position") {
      EXPECT_TRUE(CountRepeats(Game.History, Game.Rows, Game.Cols, 10, 1)) << name;
      EXPECT_EQ(result, "DRAW");
    } else if (ending == "round limit") {
      // The limit of 60 rounds set in args is 120 moves, two a round.
      EXPECT_EQ(played, 120) << name;
      EXPECT_EQ(result, "DRAW");
    } else {
      ASSERT_TRUE(outcome.Over()) << name;
      EXPECT_EQ(result, outcome.winner == WHITE   ? "WHITE"
                        : outcome.winner == BLACK ? "BLACK"
                                                  : "DRAW");
    }
    // replay steps through every move; moves and the protocol continue from the end.
    const std::string record = (dir_ / "one" / name).string();
    const ToolRun replay = Engine("replay " + record);
    ASSERT_EQ(replay.status, 0) << replay.err;
    // Each tag takes a line, each move takes a line, and each position takes 15. There are played
    // + 1 positions, as the starting one is shown too: a game of 120 moves gives 121 * 15 + 120 =
    // 1935 lines besides the tags.
    EXPECT_EQ(static_cast<int>(std::count(replay.out.begin(), replay.out.end(), '\n')),
              static_cast<int>(read.record.tags.size()) + (played + 1) * 15 + played);
    EXPECT_NE(replay.out.find(OutcomeText(outcome) + "\n"), std::string::npos);
    const ToolRun moves = Engine("moves --coords algebraic " + record);
    ASSERT_EQ(moves.status, 0) << moves.err;
    EXPECT_EQ(Lines(moves.out)[2], Game.SideToMove == WHITE ? "WHITE to move" : "BLACK to move");
    // A new process for each record, so the status it reports cannot come from a game loaded
    // before.
    testing::EngineProcess protocol;
    ASSERT_EQ(protocol.Ask("load " + record), "=");
    EXPECT_EQ(protocol.Ask("status"), "= " + OutcomeText(outcome));
  }
}

TEST_F(EngineCommandLine, MatchesEndAtTheRoundLimitAndRefuseBadSettings) {
  const ToolRun r = Engine("match --levels 1,1 --games 2 --max-rounds 2 --threads 2");
  ASSERT_EQ(r.status, 0) << r.err;
  // Two rounds are the limit, and the game is reported as a draw with that reason, not as
  // unfinished.
  EXPECT_NE(r.out.find("game 1: level 1 (WHITE) - level 1 (BLACK): draw, round limit, 2 rounds"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("round limit 2"), std::string::npos) << r.out;
  // An ordinary file in the place where the records' directory should go. The last command below
  // names it, and the match must be refused rather than played without its records.
  std::ofstream(dir_ / "file") << "x";
  for (const std::string& bad :
       {std::string("match --games 2"), std::string("match --levels 1,2"),
        std::string("match --levels 0,2 --games 2"), std::string("match --levels 2 --games 2"),
        std::string("match --levels 1,x --games 2"), std::string("match --levels 1,2 --games 0"),
        std::string("match --levels 1,2 --games 2 --threads 0"),
        std::string("match --levels 1,2 --games 2 --max-rounds 0"),
        std::string("match --levels 1,2 --games 2 --fast"),
        std::string("match --levels 1,2 --games 2 extra"),
        "match --levels 1,2 --games 2 --records " + Path("file")})
    ExpectRefused(bad);
}

TEST_F(EngineCommandLine, ReplayNamesTheMoveThatCannotBePlayed) {
  // The first round is legal and the second is not: WHITE's own man on e4 stands between the king
  // on e5 and e1. The record is well formed, so the fault shows up in playing it, not in reading
  // it.
  std::ofstream(dir_ / "bad.rec") << "[KingAssists \"off\"]\n\n1. e3-h3 d1-d2\n2. e5-e1\n";
  const ToolRun r = Engine("replay " + Path("bad.rec"));
  EXPECT_EQ(r.status, 2);
  // The whole message is compared: the file, the move's number and the move as written, which is
  // what a user needs to find it in a long record.
  EXPECT_EQ(r.err, "velmoran-engine: " + Path("bad.rec") + ": move 2. e5-e1 is not legal\n");
  // Here the second move breaks off after its column letter, so the text itself cannot be read as
  // a move.
  std::ofstream(dir_ / "short.rec") << "[KingAssists \"off\"]\n\n1. e3-h3 d1-d\n";
  ExpectRefused("replay " + Path("short.rec"));
  ExpectRefused("replay " + Path("absent.rec"));
  ExpectRefused("replay");
}

}  // namespace
}  // namespace velmoran

namespace velmoran {
namespace {

// The same fixture under another suite name: directory, reset and helpers are inherited unchanged.
class EngineOptions : public EngineCommandLine {};

// Every option a command's help names is one the command takes: the help is walked and
// each option tried on a small run of the command.
TEST_F(EngineOptions, EveryCommandTakesEveryOptionItsHelpNames) {
  // A record with a tag and no moves is enough for replay, and it makes --game 1 and --move 0
  // valid choices.
  std::ofstream(dir_ / "empty.rec") << "[KingAssists \"off\"]\n";
  // An option that takes a value needs an entry here. One without an entry is passed bare, as a
  // switch, so a new option with a value fails this test until it is added.
  const std::map<std::string, std::string> value = {
      {"--level", "1"},         {"--seed", "3"},
      {"--coords", "screen"},   {"--home-row", "top"},
      {"--game", "1"},          {"--move", "0"},
      {"--king-assists", "on"}, {"--depth", "1"},
      {"--twin-to", "0"},       {"--levels", "1,1"},
      {"--games", "1"},         {"--threads", "1"},
      {"--max-rounds", "2"},    {"--records", Path("records")}};
  // What each command needs to run at all, kept small.
  const std::map<std::string, std::vector<std::string>> base = {
      {"moves", {"--initial"}},
      {"search", {"--initial", "--level"}},
      {"bench", {"--level", "--twin-to"}},
      {"show", {"--initial"}},
      {"perft", {"--initial", "--depth"}},
      {"protocol", {}},
      {"match", {"--levels", "--games", "--max-rounds", "--threads"}},
      {"replay", {Path("empty.rec")}}};
  // The quotes keep a path with spaces together as one argument, since the command line passes
  // through a shell.
  auto with_value = [&](const std::string& option) {
    const auto v = value.find(option);
    return v == value.end() ? option : option + " '" + v->second + "'";
  };
  int tried = 0;
  for (const auto& [command, needed] : base) {
    const ToolRun help = Engine("help " + command);
    ASSERT_EQ(help.status, 0) << command;
    std::set<std::string> named;
    // The search goes on just past each "--" found. The set keeps an option once, however often
    // the help mentions it.
    for (size_t at = help.out.find("--"); at != std::string::npos;
         at = help.out.find("--", at + 2)) {
      // The name runs on over small letters and hyphens, so "--home-row top" gives --home-row. Two
      // hyphens with no name after them are skipped by the check below the loop.
      size_t end = at + 2;
      while (end < help.out.size() &&
             (std::islower(static_cast<unsigned char>(help.out[end])) || help.out[end] == '-'))
        ++end;
      if (end > at + 2) named.insert(help.out.substr(at, end - at));
    }
    for (const std::string& option : named) {
      std::string args = command;
      // A game of a file of records takes the place of the initial position.
      const bool of_record = option == "--game" || option == "--move";
      // The option being tried is left out of the needed ones, as it is added afterwards and would
      // otherwise appear twice. For perft and --depth the line becomes perft --initial --depth
      // '1'.
      for (const std::string& n : needed)
        if (n != option)
          args += " " + (of_record && n == "--initial" ? Path("empty.rec") : with_value(n));
      // Input from /dev/null ends at once, so a command that reads stdin finishes instead of
      // waiting for a line.
      args += " " + with_value(option) + " </dev/null";
      const ToolRun r = Engine(args);
      EXPECT_EQ(r.status, 0) << args << ": " << r.err;
      EXPECT_EQ(r.err.find("unknown"), std::string::npos) << args << ": " << r.err;
      ++tried;
    }
  }
  // Without a lower bound the test would pass with nothing tried if the help stopped naming
  // options in the form the scan looks for.
  EXPECT_GE(tried, 25);
}

// An option that needs a value and is given none says what the value may be.
TEST_F(EngineOptions, AnOptionWithoutItsValueSaysWhatItNeeds) {
  // In each case the option stands last, so no following word can be taken for its value.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"moves --initial --king-assists", "--king-assists needs on or off"},
      {"show --initial --king-assists", "--king-assists needs on or off"},
      {"perft --initial --depth 1 --king-assists", "--king-assists needs on or off"},
      {"search --initial --level 1 --king-assists", "--king-assists needs on or off"},
      {"moves --initial --coords", "--coords needs screen or algebraic"},
      {"search --initial --level 1 --coords", "--coords needs screen or algebraic"},
      {"show --initial --home-row", "--home-row needs top or bottom"},
      {"show --initial --game", "--game needs the number of a game"},
      {"show --initial --move", "--move needs how many"}};
  for (const auto& [args, says] : cases) {
    // The form of the refusal is checked first. The command is then run again because
    // ExpectRefused does not hand back the message.
    ExpectRefused(args);
    const ToolRun r = Engine(args);
    EXPECT_NE(r.err.find(says), std::string::npos) << args << ": " << r.err;
  }
}

}  // namespace
}  // namespace velmoran
