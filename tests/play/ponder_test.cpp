// Thinking on the player's time changes nothing but the waiting: the same seeded game,
// played by a scripted person against the computer with pondering and without, gives the
// same moves, screens, sounds and files.
#include "play/ponder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/board.h"
#include "core/game_state.h"
#include "display/screen_map.h"
#include "display/side_messages.h"
#include "platform/key_codes.h"
#include "platform/processor_share.h"
#include "platform/real/wall_clock.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "play/game_board_view.h"
#include "play/game_search.h"
#include "play/working_levels.h"
#include "search/search_machine.h"
#include "search/search_state.h"
#include "shell/main_loop.h"
#include "shell/program_state.h"

namespace velmoran {
namespace {

using VT = VirtualTerminal;
using Clock = std::chrono::steady_clock;

// How the scripted person enters a move.
enum class Entry {
  AfterPondering,  // waits until the reply to the move has been pondered
  AtOnce,          // types at once: the reply may be pondered, half pondered or not at all
  AfterAMistake,   // first names a square without a man of its own, then as at once
  AfterTheHelp,    // first reads the instructions, whose colours draw from the random
                   // source: the replies pondered before are of no use, those after are
};

struct GameRun {
  int level = 2;
  std::string command_line;  // "S": sound off
  int workers = 0;
  int person_moves = 9;
  double think_seconds = 0;    // real time the person thinks at every prompt
  bool varied_entries = true;  // else every move is typed at once after the thinking
  int person_level = 0;        // above 0: the person plays the search of this level
};

struct PlayedGame {
  std::vector<std::string> prompts;  // the screen at every move prompt
  std::vector<double> tones;
  std::map<std::string, std::string> files;
  PonderCounts counts;
  std::vector<PonderNote> notes;  // one a move of the person's that the computer answered
  int entered_after_pondering = 0;
  bool saw_help = false;
  std::vector<double> waits;  // real seconds from a move typed to the next prompt
};

std::string ScreenText(const TextScreen& s) {
  std::string text;
  for (int row = 1; row <= TextScreen::ROWS; ++row) text += s.RowText(row) + "\n";
  return text;
}

bool Shows(const TextScreen& s, const std::string& text) {
  return ScreenText(s).find(text) != std::string::npos;
}

// "YOUR MOVE? " with nothing typed after it yet.
bool FreshPrompt(const TextScreen& s) {
  constexpr std::string_view prompt = "YOUR MOVE? ";
  for (int row = 1; row <= TextScreen::ROWS; ++row) {
    const std::string text = s.RowText(row);
    const size_t at = text.find(prompt);
    if (at != std::string::npos &&
        text.find_first_not_of(' ', at + prompt.size()) == std::string::npos) {
      return true;
    }
  }
  return false;
}

Entry EntryFor(int n) {
  switch (n % 4) {
    case 0:
      return Entry::AfterPondering;
    case 1:
      return Entry::AtOnce;
    case 2:
      return Entry::AfterAMistake;
    default:
      return Entry::AfterTheHelp;
  }
}

bool LegalForWhite(int fr, int fc, int tr, int tc) {
  return IsLegalMove(1, WHITE, fr, fc, tr, tc);
}

// The person's move (WHITE, level 1 loaded by the entry): the reply the computer's last
// search expected every other turn, else the choice of a small search with a seed of its
// own, which never touches the game's random source.
MoveRecord PersonMove(int n) {
  const LineMove e = Search.BestLine[2];
  if (n % 2 == 1 && LegalForWhite(e.FromRow, e.FromCol, e.ToRow, e.ToCol)) {
    return MoveRecord{1, e.FromRow, e.FromCol, e.ToRow, e.ToCol};
  }
  SearchSetup setup = GameSearchSetup();
  setup.level = 1;
  setup.random = RandomSource(1000 + static_cast<uint64_t>(n));
  SearchObserver quiet;
  SearchMachine machine;
  const MoveRecord chosen = machine.Run(setup, quiet).chosen;
  if (chosen.Valid > 0) return chosen;
  for (int fr = 1; fr <= Game.Rows; ++fr)
    for (int fc = 1; fc <= Game.Cols; ++fc)
      for (int tr = 1; tr <= Game.Rows; ++tr)
        for (int tc = 1; tc <= Game.Cols; ++tc)
          if (LegalForWhite(fr, fc, tr, tc))
            return MoveRecord{1, int16_t(fr), int16_t(fc), int16_t(tr), int16_t(tc)};
  return MoveRecord{};
}

// The person as a search of `level` with a seed of its own (level 1 loaded by the entry).
MoveRecord SearchingPersonMove(int n, int level) {
  SearchSetup setup = GameSearchSetup();
  setup.level = level;
  setup.random = RandomSource(5000 + static_cast<uint64_t>(n));
  SearchObserver quiet;
  SearchMachine machine;
  const MoveRecord chosen = machine.Run(setup, quiet).chosen;
  return chosen.Valid > 0 ? chosen : PersonMove(n);
}

std::string Square(int row, int col) {
  return std::to_string(DisplayRow(GameBoardView(), row)) + std::to_string(col);
}

// A square without a man of WHITE's: as a first square, the entry starts again.
std::string NotWhitesSquare() {
  for (int r = 1; r <= Game.Rows; ++r)
    for (int c = 1; c <= Game.Cols; ++c)
      if (!IsPieceOf(WHITE, Game.BoardStack[1][r][c])) return Square(r, c);
  return "";
}

// A terminal with a person at it: the set-up questions answered (one key each), and at
// every new move prompt the keys the person decides on there, a tenth of a second apart.
class PersonAtKeyboard : public TerminalDevice {
 public:
  using Decider = std::function<std::vector<std::string>(const TextScreen&)>;
  PersonAtKeyboard(VirtualClock& clock, std::vector<std::pair<std::string, std::string>> answers,
                   Decider decide)
      : clock_(clock), answers_(std::move(answers)), decide_(std::move(decide)) {}

  void Present(const TextScreen& screen, bool) override {
    shown_ = screen;
    saw_help_ = saw_help_ || Shows(screen, "HIT SPACE BAR TO SCROLL, ESC TO EXIT");
  }
  const TextScreen& Shown() const { return shown_; }
  bool SawHelp() const { return saw_help_; }
  std::optional<InputEvent> Poll() override {
    if (keys_.empty() || keys_.front().first > clock_.Now()) return std::nullopt;
    InputEvent event = VT::Key(keys_.front().second);
    keys_.erase(keys_.begin());
    return event;
  }
  void WaitForInput(double seconds) override {
    if (clock_.Now() > 18 * 3600.0) throw ScriptFinished{};
    if (keys_.empty()) DecideKeys();
    double until = clock_.Now() + seconds;
    if (!keys_.empty()) until = std::min(until, std::max(clock_.Now(), keys_.front().first));
    clock_.Set(until);
  }
  int MouseButtonCount() override { return 0; }
  bool IsMonochrome() override { return false; }

 private:
  void DecideKeys() {
    std::vector<std::string> typed;
    for (const auto& [question, answer] : answers_) {
      if (Shows(shown_, question)) {
        typed = {answer};
        break;
      }
    }
    if (!typed.empty()) {
      // A question is answered once.
      std::erase_if(answers_, [&](const auto& qa) { return Shows(shown_, qa.first); });
    } else if (FreshPrompt(shown_) && Game.MoveNumber != last_move_number_) {
      last_move_number_ = Game.MoveNumber;
      typed = decide_(shown_);
    }
    double at = clock_.Now();
    for (const std::string& key : typed) keys_.emplace_back(at += 0.1, key);
  }

  VirtualClock& clock_;
  std::vector<std::pair<std::string, std::string>> answers_;
  Decider decide_;
  TextScreen shown_;
  std::vector<std::pair<double, std::string>> keys_;
  int last_move_number_ = -1;
  bool saw_help_ = false;
};

PlayedGame Play(const GameRun& run) {
  PlayedGame played;
  ResetProgramState();
  SetPonderWorkers(run.workers);
  VirtualPlatform vp;
  int n = 0;
  Clock::time_point typed_at{};
  PersonAtKeyboard person(
      vp.clock,
      {{"PRESS SPACE BAR TO BEGIN-", " "},
       {"WHITE HOME ROW AT BOTTOM (1) OR TOP (2) OF SCREEN? ", "1"},
       {"PERMIT KING TO ASSIST IN CAPTURES (Y/N)? ", "N"},
       {"DIFFICULTY LEVEL (", std::to_string(run.level)},
       {"QUIT?  ", "Y"},
       // A game that ends before the person's moves do ends the run.
       {"PRESS ANY KEY FOR NEXT GAME", FunctionKey(1)}},
      [&](const TextScreen& s) -> std::vector<std::string> {
        if (n > 0) {
          played.waits.push_back(std::chrono::duration<double>(Clock::now() - typed_at).count());
        }
        played.prompts.push_back(ScreenText(s));
        if (n == run.person_moves) return {FunctionKey(1)};
        const Entry entry = run.varied_entries ? EntryFor(n) : Entry::AtOnce;
        const MoveRecord move =
            run.person_level > 0 ? SearchingPersonMove(n, run.person_level) : PersonMove(n);
        ++n;
        std::this_thread::sleep_for(std::chrono::duration<double>(run.think_seconds));
        if (entry == Entry::AfterPondering && run.workers != 0 && WaitUntilPondered(move, 60)) {
          ++played.entered_after_pondering;
        }
        typed_at = Clock::now();
        std::vector<std::string> keys;
        if (entry == Entry::AfterTheHelp) keys = {FunctionKey(5), "\x1b"};
        std::string digits = Square(move.FromRow, move.FromCol) + Square(move.ToRow, move.ToCol);
        if (entry == Entry::AfterAMistake) digits = NotWhitesSquare() + digits;
        for (char c : digits) keys.emplace_back(1, c);
        return keys;
      });
  std::ifstream doc(VELMORAN_SOURCE_DOC, std::ios::binary);
  vp.files.installed["VELMORAN.DOC"].assign(std::istreambuf_iterator<char>(doc), {});
  Devices devices = vp.AsDevices();
  devices.terminal = &person;
  sys::Install(devices);
  try {
    Main(run.command_line);
  } catch (const sys::ProgramEnded&) {
  } catch (const ScriptFinished&) {
    ADD_FAILURE() << "the game did not end:\n" << ScreenText(person.Shown());
  }
  played.saw_help = person.SawHelp();
  played.tones = vp.speaker.Frequencies();
  played.files = vp.files.files;
  played.counts = PonderingCounts();
  played.notes = PonderingNotes();
  EndPondering();
  return played;
}

void ExpectSameGame(const PlayedGame& a, const PlayedGame& b) {
  ASSERT_EQ(a.prompts.size(), b.prompts.size());
  for (size_t i = 0; i < a.prompts.size(); ++i) EXPECT_EQ(a.prompts[i], b.prompts[i]) << i;
  EXPECT_EQ(a.tones, b.tones);
  EXPECT_EQ(a.files, b.files);
}

class SameGameWithPondering : public ::testing::TestWithParam<const char*> {};

TEST_P(SameGameWithPondering, EveryMoveScreenSoundAndFileAlike) {
  GameRun run;
  run.command_line = GetParam();
  const PlayedGame plain = Play(run);
  run.workers = 2;
  const PlayedGame pondered = Play(run);
  ExpectSameGame(plain, pondered);
  EXPECT_TRUE(plain.saw_help);
  EXPECT_EQ(plain.counts.taken, 0);
  // Every reply the person waited for was taken; those typed at once may have been.
  EXPECT_GT(pondered.entered_after_pondering, 0);
  EXPECT_GE(pondered.counts.taken, pondered.entered_after_pondering);
  EXPECT_EQ(plain.prompts.size(), static_cast<size_t>(run.person_moves + 1));
  EXPECT_TRUE(plain.files.count("VELMORAN.TMP"));  // the quit kept the game
}

INSTANTIATE_TEST_SUITE_P(SoundOnAndOff, SameGameWithPondering, ::testing::Values("", "S"));

// A person at a real-time keyboard: keys typed for moments of their own and read as the
// game polls for them; whenever nothing is left to type, the script decides what comes
// next. A run still going after `limit` has hung: it ends with ScriptFinished.
class RealTimeKeyboard : public TerminalDevice {
 public:
  explicit RealTimeKeyboard(std::chrono::seconds limit) : limit_(limit) {}
  void Present(const TextScreen& screen, bool) override {
    shown_ = screen;
    Presented();
  }
  std::optional<InputEvent> Poll() override {
    if (typed_.empty() || typed_.front().first > Clock::now()) return std::nullopt;
    InputEvent event = VT::Key(typed_.front().second);
    typed_.erase(typed_.begin());
    KeyRead();
    return event;
  }
  void WaitForInput(double seconds) override {
    if (Clock::now() - start_ > limit_) throw ScriptFinished{};
    if (typed_.empty()) Decide();
    std::this_thread::sleep_for(std::chrono::duration<double>(std::min(seconds, 0.005)));
  }
  int MouseButtonCount() override { return 0; }
  bool IsMonochrome() override { return false; }
  const TextScreen& Shown() const { return shown_; }

 protected:
  virtual void Decide() = 0;
  virtual void Presented() {}
  virtual void KeyRead() {}
  void Type(const std::string& key, double after = 0) {
    typed_.emplace_back(Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(after)),
                        key);
  }
  void TypeMove(const MoveRecord& move) {
    for (char c : Square(move.FromRow, move.FromCol) + Square(move.ToRow, move.ToCol)) {
      Type(std::string(1, c));
    }
  }
  // The key for a question on the screen, typed `after` seconds later.
  bool Answer(const std::string& question, const std::string& key, double after = 0) {
    if (!Shows(shown_, question)) return false;
    Type(key, after);
    return true;
  }
  // The questions before the first move: the home row at the bottom, no king's help.
  bool AnswerSetUp(int level, double after = 0) {
    return Answer("PRESS SPACE BAR TO BEGIN-", " ", after) ||
           Answer("WHITE HOME ROW AT BOTTOM (1) OR TOP (2) OF SCREEN? ", "1", after) ||
           Answer("PERMIT KING TO ASSIST IN CAPTURES (Y/N)? ", "N", after) ||
           Answer("DIFFICULTY LEVEL (", std::to_string(level), after);
  }
  const std::vector<std::pair<Clock::time_point, std::string>>& Pending() const { return typed_; }

  TextScreen shown_;

 private:
  std::chrono::seconds limit_;
  Clock::time_point start_ = Clock::now();
  std::vector<std::pair<Clock::time_point, std::string>> typed_;
};

// A person at a real-time keyboard who moves at once and presses Esc while the computer
// thinks, and accepts the best move found so far.
class EscWhileThinking : public RealTimeKeyboard {
 public:
  EscWhileThinking() : RealTimeKeyboard(std::chrono::seconds(60)) {}
  bool Asked() const { return asked_; }

 private:
  void Decide() override {
    if (AnswerSetUp(6) || Answer("QUIT?  ", "Y")) return;
    if (Shows(shown_, "ACCEPT CURRENT BEST MOVE (Y/N)? ")) {
      asked_ = true;
      Type("Y");
      return;
    }
    if (!FreshPrompt(shown_)) return;
    if (Game.MoveNumber == 1) {
      TypeMove(PersonMove(0));
      Type("\x1b", 0.5);
    } else if (Game.MoveNumber == 3) {
      Type(FunctionKey(1));
    }
  }

  bool asked_ = false;
};

// The reply being pondered when the computer's turn comes is waited for; Esc meanwhile
// stops it where it stands, and the best move found so far is offered and played.
TEST(PonderedReply, EscWhileTheTurnWaitsOffersTheBestMoveSoFar) {
  ResetProgramState();
  SetPonderWorkers(1);
  WallClock clock;
  VirtualPlatform vp;
  EscWhileThinking person;
  Devices devices = vp.AsDevices();
  devices.clock = &clock;
  devices.terminal = &person;
  sys::Install(devices);
  try {
    Main("S");
  } catch (const sys::ProgramEnded&) {
  } catch (const ScriptFinished&) {
    ADD_FAILURE() << "the game did not go on:\n" << ScreenText(person.Shown());
  }
  EXPECT_TRUE(person.Asked());
  const PonderCounts counts = PonderingCounts();
  EXPECT_EQ(counts.taken, 1);
  EXPECT_EQ(counts.waited, 1);
  EXPECT_EQ(Game.MoveNumber, 3);  // the reply was played and WHITE asked again
  EndPondering();
}

// A person at a real-time keyboard who moves at once, so that the computer's reply is
// still being pondered when its turn comes, and presses keys while it thinks: commands,
// dialogs, the search's own keys. The questions they open are answered in order. Once
// the reply is played the person quits.
class KeysWhileThinking : public RealTimeKeyboard {
 public:
  KeysWhileThinking(int level, std::vector<std::string> keys,
                    std::vector<std::pair<std::string, std::string>> answers)
      : RealTimeKeyboard(std::chrono::seconds(120)),
        level_(level),
        keys_during_(std::move(keys)),
        answers_(std::move(answers)) {}
  const std::vector<long>& Evals() const { return evals_; }
  // The count shown went on growing after the last key of the turn was typed.
  bool SearchedOnAfterTheKeys() const {
    return !evals_.empty() && evals_.back() > evals_at_last_key_;
  }

 private:
  void Presented() override {
    // BLACK's count stays on its line after its turn, the last one written included.
    if (Game.MoveNumber == 2 || Game.MoveNumber == 3) NoteEvals(shown_);
    // The reply was played: quit, at once even when the computer plays WHITE now.
    if (Game.MoveNumber >= 3 && !quit_asked_) {
      quit_asked_ = true;
      Type(FunctionKey(1));
    }
    if (Game.MoveNumber != 2 || Game.SideToMove != BLACK) return;
    // The computer's turn has begun (it reads the keyboard without waiting for it).
    if (!during_done_) {
      during_done_ = true;
      double after = 0.05;
      for (const std::string& key : keys_during_) Type(key, after += 0.05);
    }
  }
  void KeyRead() override {
    if (Game.MoveNumber == 2 && during_done_)
      evals_at_last_key_ = evals_.empty() ? 0 : evals_.back();
  }
  void NoteEvals(const TextScreen& screen) {
    const std::string text = screen.RowText(SideMessagePosition(GameBoardView(), Side::BLACK).line);
    if (text.rfind("EVALS:", 0) != 0) return;
    const long evals = std::atol(text.substr(6, 9).c_str());
    if (evals_.empty() || evals_.back() != evals) evals_.push_back(evals);
  }
  void Decide() override {
    if (AnswerSetUp(level_)) return;
    if (Game.MoveNumber >= 3 && Answer("QUIT?  ", "Y")) return;
    // A question the turn's keys opened may still stand after the reply was played.
    if (!answers_.empty() && Answer(answers_.front().first, answers_.front().second, 0.05)) {
      answers_.erase(answers_.begin());
      return;
    }
    if (Game.MoveNumber >= 3) {
      // A quit typed while another window was open went unheard: again, at the prompt.
      if (FreshPrompt(shown_)) Type(FunctionKey(1));
      return;
    }
    if (Game.MoveNumber == 1 && FreshPrompt(shown_) && !moved_) {
      moved_ = true;
      // The least thinking time at its shortest (cursor down), then the move.
      for (int i = 0; i < 9; ++i) Type(ExtendedKey(SCAN_DOWN));
      TypeMove(PersonMove(0));
    }
  }

  int level_;
  std::vector<std::string> keys_during_;
  std::vector<std::pair<std::string, std::string>> answers_;
  std::vector<long> evals_;
  long evals_at_last_key_ = -1;
  bool moved_ = false;
  bool during_done_ = false;
  bool quit_asked_ = false;
};

// Real time from a fixed time of day: the game's random source is seeded alike in every run.
class RealTimeFromNoon final : public ClockDevice {
 public:
  double Now() override { return 12 * 3600.0 + Monotonic(); }
  double Monotonic() override {
    return std::chrono::duration<double>(Clock::now() - start_).count();
  }

 private:
  Clock::time_point start_ = Clock::now();
};

struct KeysInTheTurn {
  const char* name;
  std::vector<std::string> keys;
  std::vector<std::pair<std::string, std::string>> answers;
};

void PrintTo(const KeysInTheTurn& k, std::ostream* os) {
  *os << k.name;
}

struct TurnWithKeys {
  Position board{};  // after the computer's reply, when the person quit
  int16_t history = 0;
  std::vector<long> evals;
  bool searched_on = false;
  PonderCounts counts;
  bool ended = false;
};

TurnWithKeys PlayTurnWithKeys(int level, int workers, const KeysInTheTurn& k) {
  ResetProgramState();
  SetPonderWorkers(workers);
  RealTimeFromNoon noon;
  VirtualPlatform vp;
  KeysWhileThinking person(level, k.keys, k.answers);
  std::ifstream doc(VELMORAN_SOURCE_DOC, std::ios::binary);
  vp.files.installed["VELMORAN.DOC"].assign(std::istreambuf_iterator<char>(doc), {});
  Devices devices = vp.AsDevices();
  devices.clock = &noon;
  devices.terminal = &person;
  sys::Install(devices);
  TurnWithKeys turn;
  try {
    Main("S");
    ADD_FAILURE() << "Main returned";
  } catch (const sys::ProgramEnded&) {
    turn.ended = true;
  } catch (const ScriptFinished&) {
    ADD_FAILURE() << "the game did not go on:\n" << ScreenText(person.Shown());
  }
  turn.board = Game.GameBoard;
  turn.history = Game.HistorySlot();
  turn.evals = person.Evals();
  turn.searched_on = person.SearchedOnAfterTheKeys();
  turn.counts = PonderingCounts();
  EndPondering();
  return turn;
}

// The level of the computer in the tests of keys during a pondered reply: long enough for
// the reply to be still searched while the keys come, a fifth of a second after the turn
// began (VELMORAN_PONDER_KEYS_LEVEL; a level-4 reply from the opening takes a few tenths of
// a second on a fast processor, too close).
int KeysLevel() {
  const char* v = std::getenv("VELMORAN_PONDER_KEYS_LEVEL");
  return v != nullptr ? std::atoi(v) : 5;
}

// The dialog while the person considers the move waits for its reply to be finished: a
// level-4 reply is long enough to be held, and shorter than the keys test's.
int DialogLevel() {
  return std::min(KeysLevel(), 4);
}

class KeysDuringAPonderedReply : public ::testing::TestWithParam<KeysInTheTurn> {};

// Whatever is pressed while the computer's turn follows a reply still being pondered, the
// search goes on where it stands (its count never falls back) to the move an unpondered
// turn plays, and the reply counts as taken from pondering. Dialogs that would stop and
// start the pondering (the player types switched, so that the other side is asked next)
// leave the turn's search alone.
TEST_P(KeysDuringAPonderedReply, TheSearchGoesOnToTheSameMove) {
  const int level = KeysLevel();
  const TurnWithKeys pondered = PlayTurnWithKeys(level, 2, GetParam());
  const TurnWithKeys plain = PlayTurnWithKeys(level, 0, GetParam());
  ASSERT_TRUE(pondered.ended);
  ASSERT_TRUE(plain.ended);
  EXPECT_EQ(pondered.history, 2);  // the reply played
  EXPECT_EQ(plain.history, 2);
  EXPECT_EQ(pondered.board, plain.board);
  EXPECT_EQ(pondered.counts.taken, 1);
  EXPECT_EQ(pondered.counts.waited, 1);
  EXPECT_TRUE(std::is_sorted(pondered.evals.begin(), pondered.evals.end()))
      << "the count fell back: the search began again";
  EXPECT_TRUE(pondered.searched_on) << "the reply was done before the keys: a higher level "
                                    << ::testing::PrintToString(pondered.evals);
  ASSERT_FALSE(plain.evals.empty());
  ASSERT_FALSE(pondered.evals.empty());
  EXPECT_EQ(pondered.evals.back(), plain.evals.back())
      << ::testing::PrintToString(pondered.evals) << "\n"
      << ::testing::PrintToString(plain.evals);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeysDuringAPonderedReply,
    ::testing::Values(
        KeysInTheTurn{"abort_answered_no", {"!"}, {{"ABORT GAME AND START ANOTHER (Y/N)? ", "N"}}},
        KeysInTheTurn{"keys_the_search_ignores", {"x", "7", " "}, {}},
        KeysInTheTurn{"players_switched_then_quit_answered_no",
                      {FunctionKey(3), FunctionKey(4), FunctionKey(1)},
                      {{"QUIT?  ", "N"}}},
        KeysInTheTurn{"players_switched_then_the_instructions",
                      {FunctionKey(3), FunctionKey(4), FunctionKey(5)},
                      {{"HIT SPACE BAR TO SCROLL, ESC TO EXIT", "\x1b"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A person at a real-time keyboard who opens a dialog while considering the first move,
// answers it, waits until the reply to the move has been pondered, and moves; once the
// reply is played the person quits.
class DialogWhileConsidering : public RealTimeKeyboard {
 public:
  DialogWhileConsidering(std::string key, std::pair<std::string, std::string> answer,
                         bool pondering)
      : RealTimeKeyboard(std::chrono::seconds(120)),
        key_(std::move(key)),
        answer_(std::move(answer)),
        pondering_(pondering) {}
  bool Pondered() const { return pondered_; }

 private:
  void Decide() override {
    if (AnswerSetUp(DialogLevel())) return;
    if (Game.MoveNumber >= 3) {
      if (!Answer("QUIT?  ", "Y") && !quit_typed_) {
        quit_typed_ = true;
        Type(FunctionKey(1));
      }
      return;
    }
    if (Game.MoveNumber != 1) return;
    if (!dialog_opened_ && FreshPrompt(shown_)) {
      dialog_opened_ = true;
      // The least thinking time at its shortest (cursor down), then the dialog while the
      // reply to the move is being searched.
      for (int i = 0; i < 9; ++i) Type(ExtendedKey(SCAN_DOWN));
      Type(key_, 0.15);
      return;
    }
    if (dialog_opened_ && !answered_ && Shows(shown_, answer_.first)) {
      answered_ = true;
      Type(answer_.second, 0.05);
      return;
    }
    if (answered_ && !moved_ && FreshPrompt(shown_)) {
      moved_ = true;
      // The move the search that ranks the person's moves finds best: the one searched
      // first.
      SearchSetup setup = GameSearchSetup();
      setup.level = 3;
      SearchObserver quiet;
      SearchMachine machine;
      const MoveRecord move = machine.Run(setup, quiet).chosen;
      pondered_ = pondering_ && WaitUntilPondered(move, 60);
      TypeMove(move);
    }
  }

  std::string key_;
  std::pair<std::string, std::string> answer_;
  bool pondering_;
  bool dialog_opened_ = false;
  bool answered_ = false;
  bool moved_ = false;
  bool quit_typed_ = false;
  bool pondered_ = false;
};

struct DialogCase {
  const char* name;
  std::string key;
  std::pair<std::string, std::string> answer;
};

void PrintTo(const DialogCase& d, std::ostream* os) {
  *os << d.name;
}

class DialogWhilePondering : public ::testing::TestWithParam<DialogCase> {};

// A dialog opened and answered while the person considers the move (at the level of the
// keys' tests) holds the searches where they stand and lets them go on afterwards: the reply
// is found without a single search begun again, taken by the turn, and is the move an
// unpondered turn plays.
TEST_P(DialogWhilePondering, LeavesTheRepliesWhereTheyStood) {
  const auto play = [&](int workers) {
    ResetProgramState();
    SetPonderWorkers(workers);
    RealTimeFromNoon noon;
    VirtualPlatform vp;
    DialogWhileConsidering person(GetParam().key, GetParam().answer, workers > 0);
    Devices devices = vp.AsDevices();
    devices.clock = &noon;
    devices.terminal = &person;
    sys::Install(devices);
    try {
      Main("S");
      ADD_FAILURE() << "Main returned";
    } catch (const sys::ProgramEnded&) {
    } catch (const ScriptFinished&) {
      ADD_FAILURE() << "the game did not go on:\n" << ScreenText(person.Shown());
    }
    EXPECT_EQ(person.Pondered(), workers > 0);
    const std::pair<Position, std::vector<PonderNote>> played{Game.GameBoard, PonderingNotes()};
    EXPECT_EQ(PonderingCounts().taken, workers > 0 ? 1 : 0);
    EndPondering();
    return played;
  };
  const auto [pondered_board, notes] = play(1);
  const auto [plain_board, plain_notes] = play(0);
  EXPECT_EQ(Game.HistorySlot(), 2);  // the reply played
  EXPECT_EQ(pondered_board, plain_board);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].had, PonderNote::Had::Finished);
  EXPECT_EQ(notes[0].restarts, 0) << "a search stopped by the dialog began again";
  EXPECT_EQ(notes[0].rank, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogWhilePondering,
    ::testing::Values(DialogCase{"quit_answered_no", FunctionKey(1), {"QUIT?  ", "N"}},
                      DialogCase{"abort_answered_no", "X", {"ABORT GAME (Y/N)? ", "N"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A person who moves at once at every prompt, and while the computer thinks presses a few
// keys at random moments: the player types switched, the quit window, the instructions,
// "!", Esc, keys the search ignores. Every question is answered (N, or at random Y to the
// offered best move). After a few moves the person quits.
class RandomKeysWhileThinking : public RealTimeKeyboard {
 public:
  RandomKeysWhileThinking(int level, uint32_t seed)
      : RealTimeKeyboard(std::chrono::seconds(300)), level_(level), rng_(seed) {}

 private:
  void Presented() override {
    const int side = Game.SideToMove;
    if ((side != WHITE && side != BLACK) || Game.PlayerType[SideOfNumber(side)] != CMP || quitting_)
      return;
    if (Game.MoveNumber == computer_turn_) return;
    computer_turn_ = Game.MoveNumber;
    // F3 and F4 may have left the computer playing both sides: enough of that.
    if (++computer_turns_ > 8) {
      quitting_ = true;
      Type(FunctionKey(1));
      return;
    }
    // The computer's turn has begun: some keys while it thinks.
    static const std::vector<std::vector<std::string>> kActions = {{FunctionKey(3)},
                                                                   {FunctionKey(4)},
                                                                   {FunctionKey(1)},
                                                                   {FunctionKey(5)},
                                                                   {"!"},
                                                                   {"\x1b"},
                                                                   {"x"},
                                                                   {FunctionKey(7)},
                                                                   {FunctionKey(8)}};
    // The level rises at most one step above the game's own, so that every search of the
    // loop ends soon, in a sanitizer's build too: the F8s still waiting to be read count.
    int level = Game.Level;
    for (const auto& pending : Pending()) level += pending.second == FunctionKey(8) ? 1 : 0;
    double at = 0;
    for (int n = Pick(1, 4); n > 0; --n) {
      at += Pick(0, 150) / 1000.0;
      const std::vector<std::string>& action = kActions[static_cast<size_t>(Pick(0, 8))];
      const bool raises = action.front() == FunctionKey(8);
      const bool too_high = raises && level > level_;
      if (raises && !too_high) ++level;
      for (const std::string& key : too_high ? kActions[7] : action) Type(key, at);
    }
  }
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  void Decide() override {
    // Every answer comes a fiftieth of a second after its question.
    constexpr double kAfter = 0.02;
    if (AnswerSetUp(level_, kAfter) || Answer("QUIT?  ", quitting_ ? "Y" : "N", kAfter) ||
        Answer("HIT SPACE BAR TO SCROLL, ESC TO EXIT", "\x1b", kAfter) ||
        Answer("ABORT GAME AND START ANOTHER (Y/N)? ", "N", kAfter) ||
        // Keys typed late reach the person's prompt: X asks to abort.
        Answer("ABORT GAME (Y/N)? ", "N", kAfter) ||
        Answer("ACCEPT CURRENT BEST MOVE (Y/N)? ", Pick(0, 1) != 0 ? "Y" : "N", kAfter) ||
        Answer("PRESS ANY KEY FOR NEXT GAME", FunctionKey(1), kAfter)) {
      if (Shows(shown_, "PRESS ANY KEY FOR NEXT GAME")) quitting_ = true;
      return;
    }
    if (!FreshPrompt(shown_) || Game.MoveNumber == prompt_move_) return;
    // The least thinking time at its shortest (cursor down) before the first move.
    if (prompt_move_ < 0) {
      for (int i = 0; i < 9; ++i) Type(ExtendedKey(SCAN_DOWN));
    }
    prompt_move_ = Game.MoveNumber;
    if (++moves_ > 4) {
      quitting_ = true;
      Type(FunctionKey(1));
      return;
    }
    // The level-1 choice of the side to move, with a seed of its own.
    SearchSetup setup = GameSearchSetup();
    setup.level = 1;
    setup.random = RandomSource(static_cast<uint64_t>(Pick(1, 1 << 20)));
    SearchObserver quiet;
    SearchMachine machine;
    const MoveRecord move = machine.Run(setup, quiet).chosen;
    if (move.Valid <= 0) {
      quitting_ = true;
      Type(FunctionKey(1));
      return;
    }
    TypeMove(move);
  }

  int level_;
  std::mt19937 rng_;
  int computer_turn_ = -1;
  int computer_turns_ = 0;
  int prompt_move_ = -1;
  int moves_ = 0;
  bool quitting_ = false;
};

// Keys and dialogs at random moments of pondered computer turns never leave a turn
// hanging or the program unfinished. The test command runs a few games;
// VELMORAN_PONDER_DIALOG_RUNS (and VELMORAN_PONDER_DIALOG_SEED) run more.
TEST(PonderDialogLoop, RandomKeysWhileTheComputerThinksOnlyEverEndWell) {
  const auto env = [](const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::atol(v) : fallback;
  };
  const long runs = env("VELMORAN_PONDER_DIALOG_RUNS", 3);
  const long seed = env("VELMORAN_PONDER_DIALOG_SEED", 1);
  const int level = static_cast<int>(env("VELMORAN_PONDER_DIALOG_LEVEL", 3));
  for (long run = 0; run < runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run) + " of seed " + std::to_string(seed));
    ResetProgramState();
    SetPonderWorkers(2);
    RealTimeFromNoon noon;
    VirtualPlatform vp;
    RandomKeysWhileThinking person(level, static_cast<uint32_t>(seed * 7919 + run));
    std::ifstream doc(VELMORAN_SOURCE_DOC, std::ios::binary);
    vp.files.installed["VELMORAN.DOC"].assign(std::istreambuf_iterator<char>(doc), {});
    Devices devices = vp.AsDevices();
    devices.clock = &noon;
    devices.terminal = &person;
    sys::Install(devices);
    try {
      Main("S");
      ADD_FAILURE() << "Main returned";
    } catch (const sys::ProgramEnded& ended) {
      EXPECT_EQ(ended.status, 0);
    } catch (const ScriptFinished&) {
      ADD_FAILURE() << "the game did not go on:\n" << ScreenText(person.Shown());
    }
    EndPondering();
  }
}

// Pondering keeps to the cores the process may run on, one for the game itself, and
// spends nothing of a limited processor time.
TEST(PonderWorkers, FollowTheProcessorsTheProcessMayUse) {
  struct Case {
    int cores;
    bool limited;
    int workers;
  };
  static Case current{};
  for (const Case c : {Case{1, false, 0}, Case{2, false, 1}, Case{4, false, 3}, Case{16, false, 4},
                       Case{16, true, 0}, Case{1, true, 0}}) {
    current = c;
    sys::MeasureProcessorsWith([] { return sys::ProcessorShare{current.cores, current.limited}; });
    SetPonderWorkers(kFollowCores);
    EXPECT_EQ(PonderWorkers(), c.workers) << c.cores << " cores, limited " << c.limited;
    SetPonderWorkers(2);
    EXPECT_EQ(PonderWorkers(), 2) << "a number set for the tests stands";
  }
  sys::MeasureProcessorsWith(nullptr);
  SetPonderWorkers(kFollowCores);
}

// The figure of the pondering: a keyboard player against level 4 who thinks a few real
// seconds at every prompt, with pondering and without. Run on demand:
// VELMORAN_PONDER_FIGURE=1 (VELMORAN_PONDER_THINK seconds, VELMORAN_PONDER_MOVES moves).
TEST(PonderingFigure, KeyboardPlayerAgainstLevelFour) {
  if (std::getenv("VELMORAN_PONDER_FIGURE") == nullptr) {
    GTEST_SKIP() << "set VELMORAN_PONDER_FIGURE=1 to measure";
  }
  const auto env = [](const char* name, double fallback) {
    const char* v = std::getenv(name);
    return v != nullptr ? std::atof(v) : fallback;
  };
  GameRun run;
  run.level = 4;
  run.command_line = "S";
  run.person_moves = static_cast<int>(env("VELMORAN_PONDER_MOVES", 12));
  run.think_seconds = env("VELMORAN_PONDER_THINK", 3);
  run.varied_entries = false;
  const PlayedGame plain = Play(run);
  run.workers = static_cast<int>(env("VELMORAN_PONDER_WORKERS", kFollowCores));
  const PlayedGame pondered = Play(run);
  ExpectSameGame(plain, pondered);
  const auto report = [](const char* name, const PlayedGame& g) {
    double total = 0, most = 0;
    for (double w : g.waits) {
      total += w;
      most = std::max(most, w);
    }
    std::printf(
        "%s: %zu replies, waited %.3f s in all, %.3f s on average, %.3f s at most; "
        "%d taken from pondering (%d of them after a wait), %d searched in the "
        "background\n",
        name, g.waits.size(), total, g.waits.empty() ? 0 : total / g.waits.size(), most,
        g.counts.taken, g.counts.waited, g.counts.searched);
  };
  report("without pondering", plain);
  report("with pondering", pondered);
  for (size_t i = 0; i < pondered.waits.size(); ++i) {
    std::printf("reply %zu: %.3f s without, %.3f s with pondering\n", i + 1, plain.waits[i],
                pondered.waits[i]);
  }
}

const char* HadText(PonderNote::Had had) {
  switch (had) {
    case PonderNote::Had::Finished:
      return "finished";
    case PonderNote::Had::UnderWay:
      return "under way";
    case PonderNote::Had::Queued:
      return "queued";
    default:
      return "not forecast";
  }
}

// Per reply: what pondering had of it when the move came, and the wait for it; then the
// replies finished before the move, under way, queued and not forecast, and the waits.
void ReportShare(int level, const PlayedGame& played) {
  std::array<int, 4> had{};
  double total = 0, most = 0;
  for (size_t i = 0; i < played.waits.size(); ++i) {
    const double wait = played.waits[i];
    total += wait;
    most = std::max(most, wait);
    if (i >= played.notes.size()) continue;
    const PonderNote& note = played.notes[i];
    ++had[static_cast<size_t>(note.had)];
    std::printf(
        "level %d, move %zu: %-12s rank %2d, searched %6.2f s (%d restarts), waited %6.2f s\n",
        level, i + 1, HadText(note.had), note.rank, note.searched, note.restarts, wait);
  }
  const size_t replies = played.waits.size();
  const auto share = [&](int n) {
    return replies == 0 ? 0.0 : 100.0 * n / static_cast<double>(replies);
  };
  std::printf(
      "level %d: %zu replies: finished before the move %d (%.0f %%), under way %d (%.0f %%), "
      "queued %d, not forecast %d; waited %.3f s on average, %.3f s at most; %d taken from "
      "pondering\n",
      level, replies, had[0], share(had[0]), had[1], share(had[1]), had[2], had[3],
      replies == 0 ? 0.0 : total / static_cast<double>(replies), most, played.counts.taken);
}

// The share of the computer's replies taken from pondering, against a player who is a
// level-3 search thinking ten seconds a move, at levels 4 and 5. Run on demand:
// VELMORAN_PONDER_SHARE=1 (VELMORAN_PONDER_LEVELS "4,5", VELMORAN_PONDER_MOVES 8,
// VELMORAN_PONDER_THINK 10 seconds).
TEST(PonderingShare, LevelThreePlayerThinkingTenSeconds) {
  if (std::getenv("VELMORAN_PONDER_SHARE") == nullptr) {
    GTEST_SKIP() << "set VELMORAN_PONDER_SHARE=1 to measure";
  }
  const auto env = [](const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return std::string(v != nullptr ? v : fallback);
  };
  std::vector<int> levels;
  for (const char c : env("VELMORAN_PONDER_LEVELS", "4,5")) {
    if (c >= '1' && c <= '9') levels.push_back(c - '0');
  }
  for (const int level : levels) {
    GameRun run;
    run.level = level;
    run.command_line = "S";
    run.person_moves = std::atoi(env("VELMORAN_PONDER_MOVES", "8").c_str());
    run.think_seconds = std::atof(env("VELMORAN_PONDER_THINK", "10").c_str());
    run.varied_entries = false;
    run.person_level = 3;
    run.workers = kFollowCores;
    const PlayedGame played = Play(run);
    ReportShare(level, played);
  }
}

}  // namespace
}  // namespace velmoran
