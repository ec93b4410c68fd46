// The tool on the game's own files: a saved game drawn as the player saw it, the games of
// VELMORAN.REC chosen by number and move, and the protocol's records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "rules/game_record.h"
#include "support/engine_process.h"
#include "support/engine_tool.h"
#include "support/whole_program.h"
#include "tools/engine/game_record.h"

namespace velmoran {
namespace {

namespace fs = std::filesystem;
using testing::Lines;
using testing::ToolRun;
using VT = VirtualTerminal;

// Two games as the game appends them: one from the start, one resumed without its moves.
const std::string TWO_GAMES =
    "[Event \"velmoran\"]\n[KingAssists \"off\"]\n[WhiteHomeRow \"bottom\"]\n"
    "[Result \"DRAW\"]\n[Termination \"aborted\"]\n\n1. e3-h3 e2-f2\n\n"
    "[Event \"velmoran\"]\n[KingAssists \"on\"]\n[WhiteHomeRow \"top\"]\n"
    "[SetUp \"3BBB3/4B4/4W4/B3W3B/BBWWKWWBB/B3W3B/4W4/4B4/3BBB3 b 1\"]\n\n1... e2-f2 2. e3-h3\n";

class ToolOnTheGamesFiles : public testing::WholeProgramRun {
 protected:
  void SetUp() override {
    WholeProgramRun::SetUp();
    dir_ = fs::temp_directory_path() /
           ("velmoran-tool-files-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  ToolRun Engine(const std::string& args) { return testing::RunEngine(dir_, args); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Put(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }
  // A new game with the home row answered `home_row`: WHITE types 3532, the computer
  // replies, and the player quits at WHITE's next prompt; the game's files come here.
  void PlayAndQuit(const std::string& home_row) {
    AnswerAllQuestions(home_row);
    Terminal().WhenText("YOUR MOVE? ", VT::Keys("3532"));
    QuitAt("ROUND:    2  MOVE:    3");
    ASSERT_EQ(Run(), 0);
    for (const char* name : {"VELMORAN.TMP", "VELMORAN.MOV"}) {
      ASSERT_TRUE(Files().count(name)) << name;
      Put(name, Files()[name]);
    }
  }

  fs::path dir_;
};

// The man the player moved with 3532 stands on the diagram's third row, column b, as on
// the player's screen, whichever home row the player chose; its rows are named from
// WHITE's home edge in algebraic coordinates and as the screen numbered them otherwise.
TEST_F(ToolOnTheGamesFiles, ShowOfASavedGameShowsTheManWhereThePlayerPutIt) {
  for (const std::string home_row : {"1", "2"}) {
    SCOPED_TRACE("home row " + home_row);
    Restart();
    Files().clear();
    PlayAndQuit(home_row);
    const bool bottom = home_row == "1";
    const ToolRun shown = Engine("show " + Path("VELMORAN.TMP"));
    ASSERT_EQ(shown.status, 0) << shown.err;
    const auto lines = Lines(shown.out);
    ASSERT_EQ(lines.size(), 14u) << shown.out;
    EXPECT_EQ(lines[3], bottom ? "7  . W . . . . . . .  7" : "3  . W . . . . . . .  3")
        << shown.out;
    EXPECT_EQ(lines[12], std::string("WHITE's home row (row 1) at the ") +
                             (bottom ? "bottom" : "top") +
                             ", as the player saw it (VELMORAN.MOV beside the saved game)");
    const ToolRun screen = Engine("show " + Path("VELMORAN.TMP") + " --coords screen");
    ASSERT_EQ(screen.status, 0) << screen.err;
    EXPECT_EQ(Lines(screen.out)[3].substr(0, 5), "3  . ") << screen.out;
    EXPECT_EQ(Lines(screen.out)[3][5], 'W') << screen.out;
    // The moves as the player would type them: that man back to where it came from.
    const ToolRun moves = Engine("moves " + Path("VELMORAN.TMP") + " --coords screen");
    ASSERT_EQ(moves.status, 0) << moves.err;
    EXPECT_NE(moves.out.find("\n3,2->3,5\n"), std::string::npos) << moves.out;

    // Without the saved moves the tool does not know the home row, and says so.
    fs::remove(dir_ / "VELMORAN.MOV");
    const ToolRun unknown = Engine("show " + Path("VELMORAN.TMP"));
    ASSERT_EQ(unknown.status, 0) << unknown.err;
    EXPECT_NE(Lines(unknown.out)[12].find("at the bottom (the home row the game was played with "
                                          "is not known; --home-row top turns it over)"),
              std::string::npos)
        << unknown.out;
    const ToolRun asked =
        Engine("show " + Path("VELMORAN.TMP") + " --home-row " + (bottom ? "bottom" : "top"));
    EXPECT_EQ(Lines(asked.out)[3], lines[3]);
  }
}

TEST_F(ToolOnTheGamesFiles, ReplayChoosesAGameOfTheRecordsAndKnowsASavedGame) {
  Put("VELMORAN.REC", TWO_GAMES);
  const ToolRun both = Engine("replay " + Path("VELMORAN.REC"));
  EXPECT_EQ(both.status, 2);
  EXPECT_NE(both.err.find("holds 2 games: choose one with --game 1 to 2"), std::string::npos)
      << both.err;
  const ToolRun second = Engine("replay " + Path("VELMORAN.REC") + " --game 2");
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_NE(second.out.find("KingAssists: on\n"), std::string::npos);
  EXPECT_NE(second.out.find("\n1... e2-f2\n"), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("\n2. e3-h3\n"), std::string::npos) << second.out;
  EXPECT_NE(second.out.find("at the top, as the player saw it (the record's WhiteHomeRow)"),
            std::string::npos)
      << second.out;
  const ToolRun third = Engine("replay " + Path("VELMORAN.REC") + " --game 3");
  EXPECT_EQ(third.status, 2);
  EXPECT_NE(third.err.find("has no game 3: it holds 2 games"), std::string::npos) << third.err;

  PlayAndQuit("2");
  const ToolRun saved = Engine("replay " + Path("VELMORAN.TMP"));
  EXPECT_EQ(saved.status, 2);
  EXPECT_NE(saved.err.find("is a saved game (the layout of VELMORAN.TMP), not a game record"),
            std::string::npos)
      << saved.err;
}

TEST_F(ToolOnTheGamesFiles, ShowMovesAndSearchTakeAGameOfTheRecordsAtAMove) {
  Put("VELMORAN.REC", TWO_GAMES);
  const std::string rec = Path("VELMORAN.REC");
  const ToolRun after_one = Engine("show " + rec + " --game 1 --move 1");
  ASSERT_EQ(after_one.status, 0) << after_one.err;
  const auto lines = Lines(after_one.out);
  // WHITE's home row at the bottom, as recorded: row 3 on the seventh line.
  EXPECT_EQ(lines[7], "3  . . . . . . . W .  3") << after_one.out;
  EXPECT_EQ(lines[13], "BLACK to move");
  const ToolRun at_start = Engine("moves " + rec + " --game 1 --move 0");
  ASSERT_EQ(at_start.status, 0) << at_start.err;
  EXPECT_EQ(Lines(at_start.out)[2], "WHITE to move");
  EXPECT_EQ(Lines(at_start.out).size(), 3u + 56u);
  const ToolRun searched = Engine("search " + rec + " --game 2 --move 1 --level 1 --seed 1");
  ASSERT_EQ(searched.status, 0) << searched.err;
  const ToolRun too_far = Engine("show " + rec + " --game 1 --move 3");
  EXPECT_EQ(too_far.status, 2);
  EXPECT_NE(too_far.err.find("the game has 2 moves, not 3"), std::string::npos) << too_far.err;
  const ToolRun no_game = Engine("show " + rec);
  EXPECT_EQ(no_game.status, 2);
  EXPECT_NE(no_game.err.find("choose one with --game"), std::string::npos) << no_game.err;
}

TEST_F(ToolOnTheGamesFiles, TheProtocolLoadsAGameAtAMoveAndSavesItsRecord) {
  Put("VELMORAN.REC", TWO_GAMES);
  testing::EngineProcess e({"protocol"}, dir_.string());
  ASSERT_EQ(e.Ask("load " + Path("VELMORAN.REC") + " 2 1"), "=");
  EXPECT_EQ(e.Ask("status"), "= WHITE to move");
  EXPECT_EQ(e.Ask("undo"), "=");
  EXPECT_EQ(e.Ask("status"), "= BLACK to move");
  EXPECT_EQ(e.Ask("undo"), "? nothing to undo");
  ASSERT_EQ(e.Ask("play e2-f2"), "=");
  ASSERT_EQ(e.Ask("play e3-h3"), "=");
  ASSERT_EQ(e.Ask("save_record " + Path("again.rec")), "=");
  const GameRecordRead again = ReadGameRecord(testing::ReadAll(dir_ / "again.rec"));
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_EQ(again.record.Tag(SETUP_TAG), "3BBB3/4B4/4W4/B3W3B/BBWWKWWBB/B3W3B/4W4/4B4/3BBB3 b 1");
  EXPECT_EQ(again.record.moves.size(), 2u);
  EXPECT_TRUE(again.record.KingAssists());
  EXPECT_EQ(again.record.Tag("WhiteHomeRow"), "top");
  const std::string board = e.Ask("show_board");
  ASSERT_EQ(e.Ask("load " + Path("again.rec")), "=");
  EXPECT_EQ(e.Ask("show_board").substr(0, 200), board.substr(0, 200));

  // A saved game becomes a record that starts where it stood.
  PlayAndQuit("1");
  ASSERT_EQ(e.Ask("load " + Path("VELMORAN.TMP")), "=");
  ASSERT_EQ(e.Ask("save_record " + Path("saved.rec")), "=");
  const GameRecordRead saved = ReadGameRecord(testing::ReadAll(dir_ / "saved.rec"));
  ASSERT_TRUE(saved.ok) << saved.error;
  // The saved moves beside it lead to it: the record goes back to the first move.
  EXPECT_EQ(saved.record.Tag(SETUP_TAG), "");
  EXPECT_EQ(saved.record.moves.size(), 2u);
  EXPECT_EQ(e.Ask("load " + Path("VELMORAN.REC") + " 1 9"),
            "? " + Path("VELMORAN.REC") + ": the game has 2 moves, not 9");
  EXPECT_EQ(e.Ask("load " + Path("VELMORAN.TMP") + " 1"),
            "? " + Path("VELMORAN.TMP") +
                ": is a saved game, not a file of game records: --game and --move choose a "
                "game of a record");
}

// The example record of the instructions and of the README is a record the game wrote:
// it reads, its moves are legal, and it was played with the digits the text names.
TEST(ExampleRecords, ReadAndPlayAsTheTextsSay) {
  for (const char* name : {"VELMORAN.DOC", "README.md"}) {
    const std::string text = testing::ReadAll(fs::path(VELMORAN_SOURCE_DIR) / name);
    const size_t start = text.find("    [Event \"velmoran\"]");
    ASSERT_NE(start, std::string::npos) << name;
    const size_t end = text.find("    2. e4-d4 e1-e3", start);
    ASSERT_NE(end, std::string::npos) << name;
    std::string record;
    for (const auto& line : Lines(text.substr(start, end + 20 - start))) {
      std::string clean = line;
      if (!clean.empty() && clean.back() == '\r') clean.pop_back();
      record += (clean.size() >= 4 ? clean.substr(4) : "") + "\n";
    }
    const GameRecordRead read = ReadGameRecord(record);
    ASSERT_TRUE(read.ok) << name << ": " << read.error << "\n" << record;
    int played = 0;
    std::string error;
    EXPECT_TRUE(PlayRecordedGame(read.record, played, error)) << name << ": " << error;
    EXPECT_EQ(played, 4);
    // 3531 with WHITE's home row at the top is the first move.
    EXPECT_EQ(read.record.Tag("WhiteHomeRow"), "top");
    EXPECT_EQ(read.record.moves.front(), (MoveRecord{1, 3, 5, 3, 1}));
    EXPECT_NE(text.find("3531"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace velmoran
