#pragma once
// Positions, terminals and snapshots for the tests of the computer's search.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/random_source.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "play/game_position.h"
#include "play/working_levels.h"
#include "search/search_state.h"

namespace velmoran::testing {

// A board drawn as text, board row 1 first: W man, K king, B man, X blocked, . empty.
inline void SetBoard(const std::vector<std::string>& rows, int side_to_move,
                     bool king_assists = false) {
  Game.Rows = static_cast<int16_t>(rows.size());
  Game.Cols = static_cast<int16_t>(rows.empty() ? 0 : rows[0].size());
  Game.ThroneRow = static_cast<int16_t>(Game.Rows / 2 + 1);
  Game.ThroneCol = static_cast<int16_t>(Game.Cols / 2 + 1);
  Game.GameBoard = Position{};
  for (int r = 1; r <= Game.Rows; ++r) {
    for (int c = 1; c <= Game.Cols; ++c) {
      const int16_t code = CellFromLetter(rows[r - 1][c - 1]);
      Game.GameBoard[r][c] = code;
      if (code == WHITE_KING) {
        Game.GameBoard[0][KING_ROW] = static_cast<int16_t>(r);
        Game.GameBoard[0][KING_COL] = static_cast<int16_t>(c);
      }
    }
  }
  CountPieces();
  Game.SideToMove = static_cast<int16_t>(side_to_move);
  Game.KingAssists = king_assists;
}

// A sparse position on a board of 3..9 rows and columns: a few men of each side, the
// king somewhere (or already taken), now and then a BLOCKED square. Uses the random
// source.
inline void ScatterPosition(int max_men) {
  Game.Rows = static_cast<int16_t>(2 + RandomInt(7));
  Game.Cols = static_cast<int16_t>(2 + RandomInt(7));
  Game.ThroneRow = static_cast<int16_t>(Game.Rows / 2 + 1);
  Game.ThroneCol = static_cast<int16_t>(Game.Cols / 2 + 1);
  Game.GameBoard = Position{};
  const auto empty_square = [](int& r, int& c) {
    for (int tries = 0; tries < 50; ++tries) {
      r = RandomInt(Game.Rows);
      c = RandomInt(Game.Cols);
      if (Game.GameBoard[r][c] == EMPTY) return true;
    }
    return false;
  };
  int r = 0;
  int c = 0;
  // Mostly away from the edge, so that the game is not decided before it starts.
  if (RandomInt(10) > 1 && Game.Rows > 2 && Game.Cols > 2) {
    r = 1 + RandomInt(Game.Rows - 2);
    c = 1 + RandomInt(Game.Cols - 2);
    Game.GameBoard[r][c] = WHITE_KING;
    Game.GameBoard[0][KING_ROW] = static_cast<int16_t>(r);
    Game.GameBoard[0][KING_COL] = static_cast<int16_t>(c);
  }
  const int whites = RandomInt(max_men);
  const int blacks = RandomInt(max_men + 2);
  for (int n = 0; n < whites; ++n) {
    if (empty_square(r, c)) Game.GameBoard[r][c] = WHITE_MAN;
  }
  for (int n = 0; n < blacks; ++n) {
    if (empty_square(r, c) && !(r == Game.ThroneRow && c == Game.ThroneCol)) {
      Game.GameBoard[r][c] = BLACK_MAN;
    }
  }
  if (RandomInt(4) == 1 && empty_square(r, c)) Game.GameBoard[r][c] = BLOCKED;
  CountPieces();
  Game.SideToMove = static_cast<int16_t>(RandomInt(2));
  Game.KingAssists = RandomInt(2) == 1;
}

// What a search leaves behind.
struct SearchResult {
  MoveRecord chosen;
  int16_t score = 0;
  int16_t root_best = 0;
  uint32_t evals = 0;
  int16_t depth_reached = 0;
  uint64_t draws = 0;
  std::array<LineMove, PLIES> best_line{};
  std::array<int16_t, 3> mobility{};

  static SearchResult Take() {
    SearchResult r;
    r.chosen = Game.ChosenMove;
    r.score = Game.ChosenMoveScore;
    r.root_best = Search.PlyBest[1];
    r.evals = Search.EvalCount;
    r.depth_reached = Search.DepthLimit;
    r.draws = RandomDrawsMade();
    r.best_line = Search.BestLine;
    r.mobility = Game.Mobility.slots;
    return r;
  }
};

inline std::string Describe(const SearchResult& r) {
  return "move " + std::to_string(r.chosen.Valid) + ":" + std::to_string(r.chosen.FromRow) + "," +
         std::to_string(r.chosen.FromCol) + "->" + std::to_string(r.chosen.ToRow) + "," +
         std::to_string(r.chosen.ToCol) + " score " + std::to_string(r.score) + " best " +
         std::to_string(r.root_best) + " evals " + std::to_string(r.evals) + " depth " +
         std::to_string(r.depth_reached) + " draws " + std::to_string(r.draws);
}

inline bool SameLine(const SearchResult& a, const SearchResult& b, int plies) {
  for (int p = 1; p <= plies; ++p) {
    const LineMove& x = a.best_line[p];
    const LineMove& y = b.best_line[p];
    if (x.FromRow != y.FromRow || x.FromCol != y.FromCol || x.ToRow != y.ToRow ||
        x.ToCol != y.ToCol) {
      return false;
    }
  }
  return true;
}

// A terminal that can answer the search itself: a key handed over at the first keyboard
// read at which a condition on the game holds (the clock stands still while the search
// runs, so a timed script cannot reach it), and a key for every wait of single-step mode
// until a condition holds.
class SearchTerminal : public VirtualTerminal {
 public:
  using Condition = std::function<bool()>;
  explicit SearchTerminal(VirtualClock& clock) : VirtualTerminal(clock) {}

  // Hands `key` over at the first read at which `when` holds; `then` runs at that moment.
  void InjectWhen(Condition when, std::string key, std::function<void()> then = {}) {
    injections_.push_back({std::move(when), std::move(key), std::move(then), false});
  }
  // Answers every wait with a blank until `until` holds at a wait; then the run ends with
  // ScriptFinished, the screen as the program left it.
  void StepUntil(Condition until) {
    stepping_ = true;
    step_until_ = std::move(until);
  }
  int Reads() const { return reads_; }

  std::optional<InputEvent> Poll() override {
    ++reads_;
    for (Injection& i : injections_) {
      if (!i.done && i.when()) {
        i.done = true;
        if (i.then) i.then();
        return Key(i.key);
      }
    }
    if (step_key_armed_) {
      step_key_armed_ = false;
      return Key(" ");
    }
    return VirtualTerminal::Poll();
  }
  void WaitForInput(double seconds) override {
    if (stepping_) {
      if (step_until_ && step_until_()) throw ScriptFinished{};
      step_key_armed_ = true;
      return;
    }
    VirtualTerminal::WaitForInput(seconds);
  }

 private:
  struct Injection {
    Condition when;
    std::string key;
    std::function<void()> then;
    bool done;
  };
  std::vector<Injection> injections_;
  bool stepping_ = false;
  bool step_key_armed_ = false;
  Condition step_until_;
  int reads_ = 0;
};

// A virtual clock that, when ticking, moves on a little at every reading, as if the
// program's work took time: the machine layer asks the terminal for input only when some
// milliseconds have passed, so a search on a standing clock would never see a key.
class TickingClock : public VirtualClock {
 public:
  bool ticking = false;
  double Now() override {
    if (ticking) Advance(0.002);
    return VirtualClock::Now();
  }
};

// The virtual machine with the search terminal in place of the scripted one.
struct SearchRig {
  TickingClock clock;
  SearchTerminal terminal{clock};
  VirtualSpeaker speaker{clock};
  MemoryFiles files;
  // A ticking clock runs through the terminal's usual five seconds of grace at once.
  SearchRig() { terminal.SetLinger(60); }
  // A fresh machine also forgets what an earlier search left behind, so that a test's
  // triggers on the search state see only its own search.
  void Install() {
    Search = SearchState{};
    sys::Install(Devices{&clock, &terminal, &speaker, &files});
  }
};

}  // namespace velmoran::testing
