/*
 * Steps through the logged game by replaying it from its start up to the number of moves wanted,
 * which makes stepping back as simple as stepping forward. The replay works on a board of its own,
 * and leaving the loop draws GameBoard again. The count shown runs from 0, the starting position,
 * to the length of the log.
 */
#include "play/game_review.h"

#include <string>

#include "core/game_state.h"
#include "display/board_display.h"
#include "display/last_move.h"
#include "display/screen_map.h"
#include "display/side_messages.h"
#include "platform/key_codes.h"
#include "platform/system.h"
#include "play/game_board_drawing.h"
#include "play/game_board_view.h"
#include "play/game_palette.h"
#include "play/search_monitor.h"

namespace velmoran {
namespace {

// "MOVE 12 OF 30: 3,5->3,8 TOOK 4,6" in the player's view, or the start.
std::string ReviewText(size_t shown, size_t total) {
  std::string text;
  if (shown == 0) {
    text = Game.Moves.from_setup ? "THE RESUMED POSITION" : "START OF THE GAME";
  } else {
    // Position number `shown` follows the move at index shown - 1, so position 12 names moves[11].
    const PlayedMove& played = Game.Moves.moves[shown - 1];
    const MoveRecord& m = played.move;
    text = "MOVE " + std::to_string(shown) + " OF " + std::to_string(total) + ": " +
           MoveText(m.FromRow, m.FromCol, m.ToRow, m.ToCol);
    if (played.Captured()) {
      text += " TOOK " + std::to_string(DisplayRow(GameBoardView(), played.captured_row)) + "," +
              std::to_string(played.captured_col);
    }
  }
  return text + "  (< > ESC)";
}

void ShowReviewed(Side side, size_t shown) {
  // Not const, as drawing a position recounts its header, which the replay leaves as it was at the
  // start.
  Position board = PositionAfter(Game.Moves, shown);
  const BoardView view = GameBoardView();
  const Palette palette = GamePalette();
  DrawBoard(view, palette, board);
  ShowMoveAt(view, palette, Game.Moves, shown, Game.LastMoveMarks);
  ShowSideMessage(view, palette, side, ReviewText(shown, Game.Moves.moves.size()),
                  MessageStyle::Plain);
  sys::Screen().SetColour(Game.NormalColour, Game.BackgroundColour);
}

bool IsBack(const std::string& key) {
  return key == "," || key == "<" || key == std::string(1, KEY_BS);
}

bool IsForward(const std::string& key) {
  return key == "." || key == ">" || key == " ";
}

}  // namespace

Position PositionAfter(const MoveLog& log, size_t count) {
  Position board = log.start;
  // A count beyond the log's end gives the last position.
  for (size_t i = 0; i < count && i < log.moves.size(); ++i) {
    const PlayedMove& played = log.moves[i];
    const MoveRecord& m = played.move;
    // The piece must be copied before its old square is emptied.
    board[m.ToRow][m.ToCol] = board[m.FromRow][m.FromCol];
    board[m.FromRow][m.FromCol] = EMPTY;
    // The captured square comes from the log, so the replay needs no capture rules.
    if (played.Captured()) board[played.captured_row][played.captured_col] = EMPTY;
  }
  return board;
}

void ReviewGame(Side side) {
  const GameState& g = Game;
  const size_t total = g.Moves.moves.size();
  size_t shown = total;
  ShowReviewed(side, shown);
  for (;;) {
    // Tested on every pass, since function keys handled while keys are read may ask for a quit or
    // hand the side to the computer.
    if (g.QuitRequested || g.PlayerType[side] == CMP || sys::CutShort()) break;
    const std::string key = sys::InKey();
    if (key.empty()) {
      sys::Idle();
      continue;
    }
    if (key == std::string(1, KEY_ESC) || key == "\r") break;
    // Other keys, and steps past either end, leave the count as it was and so cause no redraw.
    const size_t before = shown;
    if (IsBack(key) && shown > 0) --shown;
    if (IsForward(key) && shown < total) ++shown;
    if (shown != before) ShowReviewed(side, shown);
  }
  DrawGameBoard();
  ShowGameLastMove();
}

}  // namespace velmoran
