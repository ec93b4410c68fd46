#include "play/human_move_entry.h"

#include <optional>
#include <string>

#include "core/game_state.h"
#include "core/random_source.h"
#include "dialogs/game_dialogs.h"
#include "dialogs/mouse.h"
#include "dialogs/prompts.h"
#include "display/number_fields.h"
#include "display/screen_map.h"
#include "display/side_messages.h"
#include "platform/key_codes.h"
#include "platform/speaker.h"
#include "platform/system.h"
#include "play/execute_move.h"
#include "play/ponder.h"
#include "rules/move_generation.h"
#include "rules/position.h"

namespace velmoran {
namespace {

// Where the echo of the entry goes: the message line and the column after the last echo.
struct EntryCursor {
  int line = 0;
  int col = 0;
};

struct BoardSquare {
  int row = 0;
  int col = 0;
};

// Writes echoed text in the plain bright colour and moves the entry column past it.
void Echo(EntryCursor& at, std::string_view text) {
  TextScreen& screen = sys::Screen();
  screen.Locate(at.line, at.col);
  screen.SetColour(Game.NormalColour + Game.BrightOffset, Game.BackgroundColour);
  screen.Print(text);
  at.col += static_cast<int>(text.size());
}

void Blip(double hz) {
  if (!Game.SoundOn) return;
  sys::ToneThenRest(hz, 0.5);
  sys::WaitMusicEnd();
}

// Rewrites "YOUR MOVE? " on the side's line; returns where the entry starts.
EntryCursor WritePrompt(int side) {
  ClearSideMessage(side);
  ShowSideMessage(side, "YOUR MOVE? ", MessageStyle::Bright);
  const TextScreen& screen = sys::Screen();
  return EntryCursor{screen.CursorRow(), screen.CursorCol()};
}

void OfferDraw() {
  if (Game.DrawOffered || Game.DrawCountdown) return;
  AskOfferDraw();
  if (!Game.DrawOffered) return;
  AnswerDrawOffer(Game.GameBoard);
  Game.DrawOffered = 0;
}

// "!": true when the player chose to end this game and start another.
bool AbortAndRestart() {
  if (!AskAbortAndRestart()) return false;
  Game.GameOver = -1;
  Game.Winner = 0;
  return true;
}

// What a key did: not a command; a command after which the prompt is written again; a
// command to ignore now; the game ended; the move is handed to the computer.
enum class Command { NotACommand, Rewrite, Ignored, GameEnded, HandOver };

// The one-key commands: D, Q/X, R/F, "!" and Esc. The computer does not think on the
// player's time while a dialog is open.
Command RunCommandKey(const std::string& key) {
  if (key.size() != 1) return Command::NotACommand;
  switch (key[0]) {
    case KEY_ESC:
      return Command::HandOver;
    case 'D': {
      if (Game.DrawOffered || Game.DrawCountdown) return Command::Ignored;
      const PonderingPaused paused;
      OfferDraw();
      return Command::Rewrite;
    }
    case 'Q':
    case 'X': {
      const PonderingPaused paused;
      AskResignOrAbort(GiveUp::Abort);
      return Command::Rewrite;
    }
    case 'R':
    case 'F': {
      const PonderingPaused paused;
      AskResignOrAbort(GiveUp::Resign);
      return Command::Rewrite;
    }
    case '!': {
      const PonderingPaused paused;
      return AbortAndRestart() ? Command::GameEnded : Command::Ignored;
    }
    default:
      return Command::NotACommand;
  }
}

// The computer thinks on the player's time while the move is being entered; an entry that
// ends without a move stops it.
class PonderingDuringEntry {
 public:
  ~PonderingDuringEntry() {
    if (!moved_) StopPondering();
  }
  void Moved(const MoveRecord& move) {
    moved_ = true;
    PonderOnly(move);
  }

 private:
  bool moved_ = false;
};

// The square of a click on the board, counted on release; a click beside it is nothing.
std::optional<SquarePick> ClickedSquare() {
  MouseShow();
  MousePoll();
  if (Mouse.MouseButtons == 0) return std::nullopt;
  MouseWaitRelease();
  const SquarePick pick = SquareFromMouse();
  if (pick.row == 0) return std::nullopt;
  return pick;
}

// Takes the entered square as the move's first (n = 0) or second square. False when it
// cannot be that square, and the entry starts again without a word.
bool AcceptSquare(int n, int side, BoardSquare square, MoveRecord& move) {
  if (!IsOnBoard(square.row, square.col)) return false;
  const auto row = static_cast<int16_t>(square.row);
  const auto col = static_cast<int16_t>(square.col);
  if (n == 1) {
    move.ToRow = row;
    move.ToCol = col;
    return true;
  }
  if (!IsPieceOf(side, Game.BoardStack[1][row][col])) return false;
  move = MoveRecord{1, row, col, 0, 0};
  return true;
}

// One square by two digits or a click. Nothing when the entry is to end without a move.
// Commands that leave the game running give (0, 0).
std::optional<BoardSquare> ReadSquare(int side, EntryCursor& at) {
  const GameState& g = Game;
  const int square_col = at.col;
  std::string text;
  for (;;) {
    if (g.PlayerType[side] == CMP || g.QuitRequested) {
      MouseHide();
      return std::nullopt;
    }
    if (const std::optional<SquarePick> pick = ClickedSquare()) {
      // A click replaces whatever was typed for this square.
      at.col = square_col;
      Echo(at, NumberField(pick->row, 1) + "," + NumberField(pick->col, 1));
      text = std::to_string(pick->row) + std::to_string(pick->col);
      break;
    }
    std::string key = sys::InKey();
    if (key.empty()) {
      sys::Idle();
      continue;
    }
    key = UpperLetter(key);
    const Command command = RunCommandKey(key);
    if (command == Command::HandOver) {
      MouseHide();
      return std::nullopt;
    }
    if (command == Command::GameEnded) return std::nullopt;
    if (command == Command::Rewrite) {
      MouseHide();
      return BoardSquare{0, 0};
    }
    if (command == Command::Ignored) continue;
    const int limit = text.empty() ? g.Rows : g.Cols;
    if (!InRangeText(key, 1, limit)) continue;
    text += key;
    Echo(at, text.size() == 1 ? key + "," : key);
    if (text.size() == 2) break;
  }
  MouseHide();
  return BoardSquare{DisplayRow(text[0] - '0'), text[1] - '0'};
}

}  // namespace

SquarePick SquareFromMouse() {
  const GameState& g = Game;
  int d = 0;
  for (int r = 1; r <= g.Rows && d == 0; ++r) {
    if (Mouse.MouseRow >= ScreenLine(r) && Mouse.MouseRow <= ScreenLine(r) + 1) d = r;
  }
  int k = 0;
  for (int c = 1; c <= g.Cols && k == 0; ++c) {
    if (Mouse.MouseColumn >= ScreenColumn(c) && Mouse.MouseColumn < ScreenColumn(c) + 5) k = c;
  }
  if (d == 0 || k == 0) return SquarePick{};
  return SquarePick{d, k};
}

void ReadHumanMove(bool& moved) {
  GameState& g = Game;
  const int side = g.SideToMove;
  moved = false;
  LoadGamePosition();
  CopyLevelDown(1);
  g.ChosenMove.Valid = 0;
  MoveRecord& move = g.ChosenMove;
  PonderingDuringEntry pondering;
  for (;;) {
    EntryCursor at = WritePrompt(side);
    StartPondering();
    Blip(100);
    sys::FlushKeys();
    bool complete = true;
    for (int n = 0; n < 2 && complete; ++n) {
      if (n == 1) Echo(at, "-");
      const std::optional<BoardSquare> square = ReadSquare(side, at);
      if (!square || g.GameOver) return;
      complete = AcceptSquare(n, side, *square, move);
    }
    if (!complete) continue;
    if (!IsLegalMove(1, side, move.FromRow, move.FromCol, move.ToRow, move.ToCol)) {
      move.Valid = 0;
      continue;
    }
    pondering.Moved(move);
    // The pitch is drawn only when it sounds, so the random sequence does not depend on it.
    if (g.SoundOn) Blip(49 + 8 * RandomInt(4));
    ExecuteChosenMove();
    LoadGamePosition();
    CopyLevelDown(1);
    moved = true;
    return;
  }
}

}  // namespace velmoran
