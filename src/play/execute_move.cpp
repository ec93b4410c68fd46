/*
 * Carries out ChosenMove on ply 1 of BoardStack, logs it, then copies ply 1 back into GameBoard
 * and records the position. Both entry points reload plies 0 and 1 first, so whatever a search
 * left there does not matter. Neither checks the move, which must already be legal.
 */
#include "play/execute_move.h"

#include <algorithm>

#include "core/game_state.h"
#include "core/random_source.h"
#include "dialogs/prompts.h"
#include "display/board_display.h"
#include "display/last_move.h"
#include "platform/speaker.h"
#include "play/game_board_drawing.h"
#include "play/game_board_view.h"
#include "play/game_palette.h"
#include "play/game_position.h"
#include "play/search_monitor.h"
#include "play/turn_pitches.h"
#include "play/working_levels.h"
#include "rules/history.h"

namespace velmoran {
namespace {

void SoundMove() {
  if (!Game.SoundOn) return;
  sys::ToneThenRest(MoveSoundPitch(), 0.5);
  sys::WaitMusicEnd();
}

}  // namespace

// The whole header row, so that the piece counts and the king's square always come along.
void CopyPlyOneToGame() {
  // Row 0 is the header. The other rows copy Cols + 1 entries because column 0 comes along with
  // columns 1 to Cols.
  const Position& ply_one = Game.BoardStack[1];
  Game.GameBoard[0] = ply_one[0];
  for (int r = 1; r <= Game.Rows; ++r)
    std::copy_n(ply_one[r].begin(), Game.Cols + 1, Game.GameBoard[r].begin());
}

namespace {

// ChosenMove made on ply 1 (a copy of the game position) and logged with its capture.
void MakeChosenMoveOnPlyOne() {
  const int mover = Game.LevelSide[1];
  const MoveRecord& m = Game.ChosenMove;
  MakeMove(1, mover, m.FromRow, m.FromCol, m.ToRow, m.ToCol);
  // The log entry is described from the boards before and after the move, so ply 0 must still hold
  // the old position here.
  Game.Moves.moves.push_back(DescribePlayedMove(SideOfNumber(mover), Game.RoundNumber, m,
                                                Game.BoardStack[0], Game.BoardStack[1]));
}

}  // namespace

void ApplyChosenMove() {
  LoadGamePosition();
  CopyLevelDown(1);
  MakeChosenMoveOnPlyOne();
  CopyPlyOneToGame();
  RecordPosition(Game.History, Game.GameBoard, Game.Rows, Game.Cols);
}

void ExecuteChosenMove() {
  LoadGamePosition();
  CopyLevelDown(1);
  AnnounceMove();
  const int mover = Game.LevelSide[1];
  // Comes before the move is made, so the announcement stands while the old position is still on
  // the board.
  if (Game.PlayerType.slots[mover] == CMP) Pause(Game.MinThinkTime);
  MakeChosenMoveOnPlyOne();
  // Shows the moved piece from ply 1 before the sound; GameBoard is still the old position until
  // the copy below.
  ShowBoardCopy(GameBoardView(), GamePalette(), Game.BoardStack[1]);
  SoundMove();
  CopyPlyOneToGame();
  DrawGameBoard();
  ShowGameLastMove();
  RecordPosition(Game.History, Game.GameBoard, Game.Rows, Game.Cols);
}

}  // namespace velmoran
