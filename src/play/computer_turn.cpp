#include "play/computer_turn.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/game_state.h"
#include "dialogs/prompts.h"
#include "display/board_display.h"
#include "display/last_move.h"
#include "platform/system.h"
#include "play/execute_move.h"
#include "play/game_board_drawing.h"
#include "play/game_position.h"
#include "play/ponder.h"
#include "play/search_monitor.h"
#include "play/working_levels.h"

namespace velmoran {
namespace {

// The search, the wait for the least thinking time and the move.
void SearchWaitAndMove(SearchObserver* listener) {
  Game.StopSearch = false;
  Game.ChosenMove.Valid = 0;
  const double turn_start = sys::TimeOfDay();
  LoadGamePosition();
  SearchMonitor monitor(listener);
  SearchBestMoveOrPondered(monitor);
  // The search may have drawn its working positions on the board.
  DrawGameBoard();
  ShowGameLastMove();
  if (Game.StopSearch && Game.StopReason != STOP_PLAY_BEST) return;

  // An accepted best move (StopSearch still set) skips the rest of the thinking time. The
  // keys of the search work during the wait as they do during the search; a quit asked
  // for meanwhile ends the wait, and the move found is played before the program ends.
  while (!Game.StopSearch && !Game.QuitRequested) {
    const double left = Game.MinThinkTime - std::fabs(sys::TimeOfDay() - turn_start);
    if (left <= 0) break;
    sys::Idle(std::min(left, 0.05));
    if (!Game.QuitRequested) monitor.LookAtKeys();
  }
  if (Game.StopSearch && Game.StopReason != STOP_PLAY_BEST) return;
  Game.StopSearch = false;

  if (Game.ChosenMove.Valid < 1) {
    // No iteration recorded a root move (none exists, or every one loses).
    CopyLevelDown(1);
    GenerateMoves(1);
    if (Game.MoveCount(1) > 0) Game.ChosenMove = Game.MoveList[1][1];
  }
  if (Game.ChosenMove.Valid > 0) {
    ExecuteChosenMove();
  } else if (Game.SearchDisplayMode > 0) {
    TextScreen& screen = sys::Screen();
    screen.SetColour(Game.NormalColour, Game.BackgroundColour);
    screen.Locate(4, 1);
    screen.Print(std::string(TextScreen::COLS, ' '));
    screen.Locate(4, 1);
    screen.Print("NO MOVE FOUND");
    WaitAnyKey();
  }
}

}  // namespace

void ComputerTurn(SearchObserver* listener) {
  SearchWaitAndMove(listener);
  // The best line beside the board belongs to this turn only.
  ClearBestLineItems(Game.SideToMove);
}

}  // namespace velmoran
