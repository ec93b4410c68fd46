// The whole program under a storm of random keys, clicks, function keys and quit signals,
// run after run on one set of files: it must never crash or hang, its state must stay
// consistent at every step boundary, and every file it writes must read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "display/screen_map.h"
#include "platform/key_codes.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "play/game_board_view.h"
#include "play/game_position.h"
#include "shell/data_file_layout.h"
#include "shell/main_loop.h"
#include "shell/program_state.h"
#include "shell/saved_game.h"

namespace velmoran {
namespace {

constexpr const char* SETTINGS = "VELMORAN.SET";
constexpr const char* SCORES = "VELMORAN.SCR";
constexpr const char* SAVED = "VELMORAN.TMP";
// Deeper searches would only make the runs slower: the level is kept this low.
constexpr int HIGHEST_LEVEL = 2;

// A broken invariant: thrown out of the program so the run stops where it broke.
struct Broken {
  std::string what;
};

// The message is built only when the condition fails: the checks run at every poll.
template <typename Message>
void Require(bool condition, Message&& what) {
  if (!condition) throw Broken{std::string(what())};
}

bool InRange(int v, int lo, int hi) {
  return v >= lo && v <= hi;
}

bool ScreenShows(const TextScreen& s, const std::string& text) {
  for (int row = 1; row <= TextScreen::ROWS; ++row) {
    if (s.RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// What must hold whenever the program stands between two steps.
void CheckGameState() {
  const GameState& g = Game;
  Require(InRange(g.SideToMove, 1, 2),
          [&] { return "SideToMove " + std::to_string(g.SideToMove); });
  Require(InRange(g.FirstSide, 1, 2), [&] { return "FirstSide " + std::to_string(g.FirstSide); });
  Require(InRange(g.PlayerType[Side::WHITE], 1, 2) && InRange(g.PlayerType[Side::BLACK], 1, 2),
          [&] { return "PlayerType"; });
  Require(g.MinThinkTime >= 0.1f - 1e-6f && g.MinThinkTime <= 9.9f + 1e-6f,
          [&] { return "MinThinkTime " + std::to_string(g.MinThinkTime); });
  // Level is 0 only until the settings are loaded at start-up.
  if (g.GameNumber > 0)
    Require(InRange(g.Level, 1, g.MaxLevel), [&] { return "Level " + std::to_string(g.Level); });
  for (int colour : {g.WhiteColour, g.BlackColour, g.TieColour}) {
    Require(InRange(colour, 1, 7), [&] { return "side colour " + std::to_string(colour); });
  }
  Require(InRange(g.BorderColour, 0, 7) && InRange(g.BackgroundColour, 0, 7),
          [&] { return "border"; });
  Require(InRange(g.SearchDisplayMode, 0, 2), [&] { return "SearchDisplayMode"; });
  Require(InRange(g.Rows, 1, 9) && InRange(g.Cols, 1, 9), [&] { return "board size"; });
  Require(InRange(g.History[0][0][0], 0, 10), [&] { return "HistorySlot"; });
  for (int w = 0; w <= 2; ++w) Require(g.Tally.slots[w] >= 0, [&] { return "tally"; });
  Require(g.GameTime >= 0 && g.SideTime[Side::WHITE] >= 0 && g.SideTime[Side::BLACK] >= 0,
          [&] { return "clocks"; });

  int white = 0;
  int black = 0;
  int kings = 0;
  for (int r = 1; r <= g.Rows; ++r) {
    for (int c = 1; c <= g.Cols; ++c) {
      const int code = g.GameBoard[r][c];
      Require(IsKnownCellCode(code), [&] { return "cell code " + std::to_string(code); });
      white += code == WHITE_MAN || code == WHITE_KING;
      black += code == BLACK_MAN || code == BLACK_KING;
      kings += code == WHITE_KING;
    }
  }
  const auto& header = g.GameBoard[0];
  Require(header[WHITE_COUNT] == white, [&] {
    return "WhiteCount " + std::to_string(header[WHITE_COUNT]) + " on a board of " +
           std::to_string(white);
  });
  Require(header[BLACK_COUNT] == black, [&] {
    return "BlackCount " + std::to_string(header[BLACK_COUNT]) + " on a board of " +
           std::to_string(black);
  });
  Require(kings <= 1, [&] { return "two kings"; });
  if (kings == 1 && header[KING_ROW] != 0) {
    Require(g.GameBoard[header[KING_ROW]][header[KING_COL]] == WHITE_KING,
            [&] { return "king cells"; });
  }
}

// How many numbers of the data layout a file's text holds before the first bad one.
int NumbersIn(const std::string& text) {
  DataReader reader(text);
  int n = 0;
  for (double value = 0; reader.Double(value);) ++n;
  return n;
}

// Every file the program writes must be one its own readers take whole.
void CheckFileText(const std::string& name, const std::string& bytes) {
  if (name == SCORES) {
    Require(NumbersIn(bytes) == 3, [&] { return "score file: " + bytes; });
  } else if (name == SETTINGS) {
    Require(NumbersIn(bytes) == 8, [&] { return "settings file: " + bytes; });
  } else if (name == SAVED) {
    // The reader fills the game-state record: look with a copy kept aside.
    const GameState kept = Game;
    const SavedGameRead read = ReadSavedGameText(bytes);
    Game = kept;
    Require(read.ok, [&] { return "saved game: " + read.error; });
  }
}

// The memory files, checked on every write.
class CheckedFiles : public MemoryFiles {
 public:
  bool Write(const std::string& name, std::string_view bytes) override {
    CheckFileText(name, std::string(bytes));
    ++writes;
    return MemoryFiles::Write(name, bytes);
  }
  int writes = 0;
};

// A terminal that invents the player's input as the program asks for it: keys chosen
// with an eye on the screen (digits for moves, low levels at the level question), clicks
// on squares and prompts, command keys, now and then a signal. Every poll is a step
// boundary, where the game state is checked.
class RandomTerminal : public TerminalDevice {
 public:
  RandomTerminal(VirtualClock& clock, std::mt19937& rng, int keys)
      : clock_(clock), rng_(rng), budget_(keys) {}

  void Present(const TextScreen& screen, bool) override { shown_ = screen; }

  std::optional<InputEvent> Poll() override {
    CheckGameState();
    if (Game.GameOver && !game_over_seen_) ++games_finished;
    game_over_seen_ = Game.GameOver;
    // Not the program's fault but this driver's: a deep level would make the run slow.
    Require(Game.Level <= HIGHEST_LEVEL,
            [&] { return "the driver let the level climb to " + std::to_string(Game.Level); });
    ++polls_since_wait_;
    Require(polls_since_wait_ < 5'000'000,
            [&] { return "the program polls without ever waiting"; });
    RequireEndSoonAfterAQuit();
    if (pending_.empty() || clock_.Now() < due_) return std::nullopt;
    InputEvent event = pending_.front();
    pending_.erase(pending_.begin());
    if (event.kind == InputEvent::Kind::Quit && quit_at_ < 0) quit_at_ = clock_.Now();
    return KeepLevelLow(event);
  }

  void WaitForInput(double seconds) override {
    RequireEndSoonAfterAQuit();
    polls_since_wait_ = 0;
    if (pending_.empty()) Plan();
    double next = clock_.Now() + seconds;
    if (!pending_.empty() && due_ < next) next = due_;
    if (next > clock_.Now()) clock_.Set(next);
    if (clock_.Now() - start_ > TIME_LIMIT) throw ScriptFinished{};
  }

  int MouseButtonCount() override { return 2; }
  bool IsMonochrome() override { return false; }

  int keys_sent = 0;
  int clicks_sent = 0;
  int signals_sent = 0;
  int games_finished = 0;
  int function_keys_sent = 0;

 private:
  static constexpr double TIME_LIMIT = 6 * 3600.0;
  static constexpr double QUIT_WITHIN = 10;

  // A request from outside ends the program within seconds, whatever wait it met.
  void RequireEndSoonAfterAQuit() const {
    Require(quit_at_ < 0 || clock_.Now() - quit_at_ < QUIT_WITHIN, [&] {
      return "still running " + std::to_string(clock_.Now() - quit_at_) + " s after a quit signal";
    });
  }

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

  void Send(const InputEvent& event) { pending_.push_back(event); }
  void SendKey(const std::string& key) {
    Send(VirtualTerminal::Key(key));
    ++keys_sent;
    --budget_;
  }
  void SendClick(int row, int col) {
    for (const InputEvent& e : VirtualTerminal::Click(row, col)) Send(e);
    ++clicks_sent;
    --budget_;
  }
  void SendFunctionKey(int n) {
    // The level never climbs far: an F8 that would pass the highest level is an F7.
    if (n == 8 && Game.Level >= HIGHEST_LEVEL) n = 7;
    SendKey(FunctionKey(n));
    ++function_keys_sent;
  }

  // At the level question a key or click planned earlier could still choose a deep
  // level: such a digit becomes a low one, and a click on the question's line is moved
  // off it.
  InputEvent KeepLevelLow(InputEvent event) const {
    int row = 0;
    for (int r = 1; r <= TextScreen::ROWS && row == 0; ++r) {
      if (shown_.RowText(r).find("DIFFICULTY LEVEL (") != std::string::npos) row = r;
    }
    if (row == 0) return event;
    if (event.kind == InputEvent::Kind::Key && event.key.size() == 1 &&
        event.key[0] > '0' + HIGHEST_LEVEL && event.key[0] <= '9') {
      event.key = "1";
    }
    if (event.kind == InputEvent::Kind::Mouse && event.mouse.Y / 8 + 1 == row) {
      event.mouse.Y = (row == 1 ? 24 : 0) * 8;
    }
    return event;
  }

  // What the player does next, and after what pause.
  void Plan() {
    due_ = clock_.Now() + (Chance(0.2) ? 0.5 + Pick(40) * 0.1 : 0.02 + Pick(10) * 0.02);
    if (budget_ <= 0) {
      EndRun();
      return;
    }
    if (ScreenShows(shown_, "DIFFICULTY LEVEL (")) {
      SendKey(Chance(0.85) ? "1" : std::string(1, static_cast<char>('1' + Pick(HIGHEST_LEVEL))));
      return;
    }
    const bool move_prompt = ScreenShows(shown_, "YOUR MOVE? ");
    const int roll = Pick(100);
    if (move_prompt && roll < 25) {
      TypeSomeMove(Chance(0.5));
    } else if (roll < 45) {
      SendKey(std::string(1, static_cast<char>('0' + Pick(10))));
    } else if (roll < 55) {
      static const std::string answers = "YNyn!QqDdRrAa \r\x1b\x08\x04";
      SendKey(std::string(1, answers[static_cast<size_t>(Pick(static_cast<int>(answers.size())))]));
    } else if (roll < 62) {
      SendKey(std::string(1, static_cast<char>(1 + Pick(255))));
    } else if (roll < 74) {
      SendRandomClick();
    } else if (roll < 90) {
      // F1 is rare: a confirmed quit ends the run.
      SendFunctionKey(Chance(0.03) ? 1 : 2 + Pick(9));
    } else if (roll < 97) {
      static const int scans[] = {SCAN_UP,     SCAN_DOWN,   SCAN_LEFT, SCAN_RIGHT,
                                  SCAN_HOME,   SCAN_END,    SCAN_PGUP, SCAN_PGDN,
                                  SCAN_INSERT, SCAN_DELETE, SCAN_F11,  SCAN_F12};
      SendKey(ExtendedKey(scans[Pick(12)]));
    } else if (Chance(0.05)) {
      Send(VirtualTerminal::QuitSignal());
      ++signals_sent;
    } else {
      SendKey("\x1b");
    }
  }

  // The run ends as a player might end it: a confirmed quit, a signal, or the power off.
  void EndRun() {
    switch (Pick(3)) {
      case 0:
        SendKey(FunctionKey(1));
        SendKey("Y");
        break;
      case 1:
        Send(VirtualTerminal::QuitSignal());
        ++signals_sent;
        break;
      default:
        throw ScriptFinished{};
    }
    budget_ = 10;  // a quit that meets a question still gets a few answers
    if (++ending_attempts_ > 20) throw ScriptFinished{};
  }

  void SendRandomClick() {
    if (Chance(0.6)) {
      const int d = 1 + Pick(9);
      const int c = 1 + Pick(9);
      SendClick(ScreenLine(d) + Pick(2), ScreenColumn(c) + Pick(4));
    } else {
      SendClick(1 + Pick(25), 1 + Pick(80));
    }
  }

  // A rook move of a piece of the side to move, by digits or by two clicks.
  void TypeSomeMove(bool by_mouse) {
    const GameState& g = Game;
    const int side = g.SideToMove;
    for (int attempt = 0; attempt < 30; ++attempt) {
      const int r = 1 + Pick(g.Rows);
      const int c = 1 + Pick(g.Cols);
      if (!IsPieceOf(side, g.GameBoard[r][c])) continue;
      static const int dr[] = {-1, 1, 0, 0};
      static const int dc[] = {0, 0, -1, 1};
      const int dir = Pick(4);
      const int steps = 1 + Pick(8);
      int tr = r;
      int tc = c;
      for (int s = 0; s < steps; ++s) {
        const int nr = tr + dr[dir];
        const int nc = tc + dc[dir];
        if (!IsOnBoard(nr, nc) || g.GameBoard[nr][nc] != EMPTY) break;
        tr = nr;
        tc = nc;
      }
      if (tr == r && tc == c) continue;
      if (by_mouse) {
        SendClick(ScreenLine(DisplayRow(GameBoardView(), r)), ScreenColumn(c) + 1);
        SendClick(ScreenLine(DisplayRow(GameBoardView(), tr)), ScreenColumn(tc) + 1);
      } else {
        for (int digit : {DisplayRow(GameBoardView(), r), c, DisplayRow(GameBoardView(), tr), tc}) {
          SendKey(std::string(1, static_cast<char>('0' + digit)));
        }
      }
      return;
    }
    SendKey(std::string(1, static_cast<char>('1' + Pick(9))));
  }

  VirtualClock& clock_;
  std::mt19937& rng_;
  int budget_;
  TextScreen shown_;
  std::vector<InputEvent> pending_;
  double due_ = 0;
  double start_ = clock_.Now();
  long polls_since_wait_ = 0;
  int ending_attempts_ = 0;
  double quit_at_ = -1;  // when the first quit signal was handed over
  bool game_over_seen_ = false;
};

std::string InstructionsText() {
  std::ifstream in(VELMORAN_SOURCE_DOC, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct RunTotals {
  int runs = 0;
  int keys = 0;
  int clicks = 0;
  int function_keys = 0;
  int signals = 0;
  int games = 0;
  int finished = 0;
  int writes = 0;
  int faulty_disks = 0;
};

// One start of the program on the given files; the files as it left them.
void RunOnce(std::mt19937& rng, std::map<std::string, std::string>& files, int keys,
             RunTotals& totals) {
  VirtualClock clock;
  clock.Set(3600.0 + std::uniform_int_distribution<int>(0, 70000)(rng));
  RandomTerminal terminal(clock, rng, keys);
  VirtualSpeaker speaker(clock);
  CheckedFiles store;
  store.files = files;
  store.installed["VELMORAN.DOC"] = InstructionsText();
  // Now and then a whole run meets a write-protected or an unreadable disk.
  const int disk = std::uniform_int_distribution<int>(0, 19)(rng);
  store.read_only = disk < 2;
  store.unreadable = disk == 2;
  totals.faulty_disks += disk <= 2;

  ResetProgramState();
  sys::Install(Devices{&clock, &terminal, &speaker, &store});
  std::string command_line;
  for (const char* option : {"M", "S", "D", "A", "C"}) {
    if (std::bernoulli_distribution(0.15)(rng)) command_line += option;
  }
  bool ended = false;
  try {
    Main(command_line);
  } catch (const sys::ProgramEnded& end) {
    EXPECT_EQ(end.status, 0);
    ended = true;
  } catch (const ScriptFinished&) {
  } catch (const Broken& broken) {
    ADD_FAILURE() << "run " << totals.runs << " (options \"" << command_line
                  << "\"): " << broken.what << " in game " << Game.GameNumber << ", move "
                  << Game.MoveNumber;
  }
  // An orderly exit leaves files that give back what the program held.
  if (store.read_only) {
    EXPECT_EQ(store.files, files) << "a write-protected disk was changed";
  }
  if (ended && !store.read_only) {
    const GameState at_exit = Game;
    for (const auto& [name, bytes] : store.files) {
      try {
        CheckFileText(name, bytes);
      } catch (const Broken& broken) {
        ADD_FAILURE() << broken.what;
      }
    }
    if (store.files.count(SAVED) && at_exit.ClockRunning) {
      ResetProgramState();
      ASSERT_TRUE(ReadSavedGameText(store.files[SAVED]).ok);
      EXPECT_EQ(Game.GameBoard, at_exit.GameBoard);
      EXPECT_EQ(Game.SideToMove, at_exit.SideToMove);
      EXPECT_EQ(Game.MoveNumber, at_exit.MoveNumber);
    }
    Game = at_exit;
  }
  totals.runs += 1;
  totals.keys += terminal.keys_sent;
  totals.clicks += terminal.clicks_sent;
  totals.function_keys += terminal.function_keys_sent;
  totals.signals += terminal.signals_sent;
  totals.games += Game.GameNumber;
  totals.finished += terminal.games_finished;
  totals.writes += store.writes;
  files = store.files;
}

TEST(RandomInput, ManyRunsOnOneSetOfFilesStayConsistent) {
  std::mt19937 rng(20261223);
  std::map<std::string, std::string> files;
  RunTotals totals;
  // Runs of different lengths: short ones often stop in the questions, long ones play.
  while (totals.keys + totals.clicks < 30000 && !HasFailure()) {
    RunOnce(rng, files, 50 + std::uniform_int_distribution<int>(0, 1500)(rng), totals);
  }
  std::printf(
      "random input: %d runs, %d games, %d keys (%d function and command keys), %d clicks, "
      "%d signals, %d file writes, %d games finished, %d runs on a faulty disk\n",
      totals.runs, totals.games, totals.keys, totals.function_keys, totals.clicks, totals.signals,
      totals.writes, totals.finished, totals.faulty_disks);
  EXPECT_GE(totals.finished, 20);
  EXPECT_GT(totals.writes, 0);
}

}  // namespace
}  // namespace velmoran
