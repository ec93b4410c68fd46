/*
 * Runs the computer's turn: the game's position goes into a search machine, and the result comes
 * back as a played move. SetupFromGame takes the position and random source from the global Game,
 * and the machine then works on its own data. During the search an observer copies progress back
 * into Game and Search before keys are handled or anything is drawn, because that code reads the
 * globals. ComputerTurn must load the position before searching, and afterwards decides whether to
 * wait, play or return.
 */
#include "player/search.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "dialogs/prompts.h"
#include "display/board_display.h"
#include "platform/system.h"
#include "player/evaluation.h"
#include "player/search_machine.h"
#include "player/search_monitor.h"
#include "player/search_state.h"
#include "rules/execute_move.h"
#include "rules/make_move.h"
#include "rules/move_generation.h"
#include "rules/position.h"
#include "rules/random_source.h"
#include "shell/game_state.h"

namespace velmoran {

SearchState Search;

namespace {

bool DisplayOn() {
  return Game.SearchDisplayMode > 0;
}

// The search's state where the monitor and the tests look for it.
void MirrorProgress(const SearchProgress& pr) {
  Search.Ply = static_cast<int16_t>(pr.ply);
  Search.DepthLimit = static_cast<int16_t>(pr.depth_limit);
  Search.LastDepth = static_cast<int16_t>(pr.last_depth);
  Search.SearchLevel = static_cast<int16_t>(pr.search_level);
  Search.EvalCount = pr.eval_count;
  Search.PlyValue = pr.value;
  Search.PlyBest = pr.best;
  Search.PlyLo = pr.lo;
  Search.PlyHi = pr.hi;
  Search.MoveIndex = pr.move_index;
  Search.BestLine = pr.best_line;
  // Until a root move is recorded, ChosenMove keeps the Valid = 0 that ComputerTurn gave it, which
  // later tells it to fall back on a generated move.
  if (pr.chosen.Valid > 0) {
    Game.ChosenMove = pr.chosen;
    Game.ChosenMoveScore = pr.chosen_score;
  }
}

// The moves and boards the display shows, in the places it reads them from.
void MirrorShown(const SearchProgress& pr) {
  MirrorProgress(pr);
  for (int p = 1; p <= std::min(pr.ply + 1, PLIES - 1); ++p) {
    Game.MoveCount(p) = pr.move_count[p];
    // Only the latest tried move is stored, in the slot of its own number; index 0, before a first
    // move, has no slot.
    if (pr.move_index[p] >= 1 && pr.move_index[p] <= MAX_MOVES) {
      Game.MoveList[p][pr.move_index[p]] = pr.tried[p];
    }
  }
}

// The game's side of a search: keys through the monitor, and with the search display on
// every hook drawn.
class GameSearchObserver final : public SearchObserver {
 public:
  bool Poll(const SearchProgress& pr) override {
    if (StopOnQuitRequest()) return true;
    if (!KeyCheckDue()) return false;
    MirrorProgress(pr);
    CheckSearchKeys();
    return Game.StopSearch != 0;
  }
  bool Showing() override { return DisplayOn(); }

  void ShowBoard(const SearchProgress& pr, int p, const Position& board) override {
    MirrorShown(pr);
    Game.BoardStack[p] = board;
    ShowLevelBoard(p);
  }
  void ShowMadeMove(const SearchProgress& pr, int p, const Position& board) override {
    ShowBoard(pr, p, board);
    if (Game.SearchDisplayMode == 2) WaitAnyKey();
  }
  void ShowTriedMove(const SearchProgress& pr, int p, int m) override {
    MirrorShown(pr);
    // The qualifier is needed because the member of the same name hides the free function inside
    // the class.
    velmoran::ShowTriedMove(p, m, true);
  }
  void ShowBounds(const SearchProgress& pr, int p) override {
    MirrorShown(pr);
    velmoran::ShowBounds(p);
  }
  void DimMonitorLine(const SearchProgress& pr, int p) override {
    MirrorShown(pr);
    velmoran::DimMonitorLine(p);
  }
  void ShowNodeStatus(const SearchProgress& pr, int p) override {
    MirrorShown(pr);
    velmoran::ShowNodeStatus(p);
  }
  void ShowEvalCount(const SearchProgress& pr) override {
    MirrorProgress(pr);
    velmoran::ShowEvalCount();
  }
  void ShowBestLine(const SearchProgress& pr, int p, int m) override {
    MirrorProgress(pr);
    velmoran::ShowBestLine(p, m);
  }
};

SearchSetup SetupFromGame() {
  SearchSetup setup;
  setup.board = Game.BoardStack[0];
  setup.side = Game.LevelSide[1];
  setup.level = Game.Level;
  setup.king_assists = Game.KingAssists != 0;
  setup.rows = Game.Rows;
  setup.cols = Game.Cols;
  setup.throne_row = Game.ThroneRow;
  setup.throne_col = Game.ThroneCol;
  setup.mobility = Game.Mobility;
  setup.random = GameRandomSource();
  return setup;
}

}  // namespace

void SearchBestMove() {
  sys::FlushKeys();
  StartKeyChecks();
  GameSearchObserver observer;
  SearchMachine machine;
  const SearchOutcome out = machine.Run(SetupFromGame(), observer);
  // The machine drew from its own RandomSource, so the game's must be moved on or it would repeat
  // the same draws.
  SetGameRandomSource(out.random);
  MirrorProgress(machine.Progress());
  Game.Mobility = out.mobility;
  if (out.stopped) Game.StopSearch = -1;
  WriteEvalCount();
}

void ComputerTurn() {
  Game.StopSearch = 0;
  Game.ChosenMove.Valid = 0;
  const double turn_start = sys::TimeOfDay();
  LoadGamePosition();
  SearchBestMove();
  // The search may have drawn its working positions on the board.
  DrawBoard(Game.GameBoard);
  // Reason 5, the accepted best move, goes on to be played; another stop returns with StopSearch
  // still set for the caller.
  if (Game.StopSearch && Game.StopReason != 5) return;

  // An accepted best move (StopSearch still set) skips the rest of the thinking time.
  while (!Game.StopSearch) {
    // The absolute value covers a clock that falls back: from 86399 to 1 counts as 86398 elapsed,
    // which ends the wait instead of prolonging it.
    const double left = Game.MinThinkTime - std::fabs(sys::TimeOfDay() - turn_start);
    if (left <= 0) break;
    sys::Idle(std::min(left, 0.05));
  }
  Game.StopSearch = 0;

  // An accept during the first iteration can also lead here, since the machine records a depth 1
  // move only when it scores a win.
  if (Game.ChosenMove.Valid < 1) {
    // No iteration recorded a root move (none exists, or every one loses).
    CopyLevelDown(1);
    GenerateMoves(1);
    if (Game.MoveCount(1) > 0) Game.ChosenMove = Game.MoveList[1][1];
  }
  if (Game.ChosenMove.Valid > 0) {
    ExecuteChosenMove();
  } else if (DisplayOn()) {
    TextScreen& screen = sys::Screen();
    screen.SetColour(Game.NormalColour, Game.BackgroundColour);
    screen.Locate(4, 1);
    // Blanks the whole row first, so that no older, longer text shows behind the message.
    screen.Print(std::string(TextScreen::COLS, ' '));
    screen.Locate(4, 1);
    screen.Print("NO MOVE FOUND");
    WaitAnyKey();
  }
}

}  // namespace velmoran
