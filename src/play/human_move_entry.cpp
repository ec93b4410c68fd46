#include "play/human_move_entry.h"

#include <array>
#include <optional>
#include <string>

#include "core/game_state.h"
#include "core/random_source.h"
#include "dialogs/game_dialogs.h"
#include "dialogs/mouse.h"
#include "dialogs/prompts.h"
#include "display/board_display.h"
#include "display/last_move.h"
#include "display/number_fields.h"
#include "display/screen_map.h"
#include "display/side_messages.h"
#include "platform/key_codes.h"
#include "platform/speaker.h"
#include "platform/system.h"
#include "play/draw_countdown.h"
#include "play/execute_move.h"
#include "play/game_board_drawing.h"
#include "play/game_board_view.h"
#include "play/game_dialog_scene.h"
#include "play/game_palette.h"
#include "play/game_position.h"
#include "play/game_review.h"
#include "play/hint.h"
#include "play/move_marks_setting.h"
#include "play/ponder.h"
#include "play/search_monitor.h"
#include "play/take_back.h"
#include "play/turn_pitches.h"
#include "play/working_levels.h"

namespace velmoran {
namespace {

// The move as typed so far: up to four digits (from row, from column, to row, to column),
// echoed after the prompt as 5,3-5,1. Each digit typed is one step, a clicked square one
// step of two digits, so that Backspace takes back what was entered last.
struct Entry {
  int line = 0;
  int col = 0;  // where the echo starts, just after the prompt
  std::string digits;
  std::array<int, 4> steps{};  // digits per step
  int step_count = 0;
  // A hint shown after the prompt, its squares marked until the next key.
  std::optional<MoveRecord> hint;
};

struct BoardSquare {
  int row = 0;
  int col = 0;
};

// The echo of the digits: "5," "3" then, once the first square is taken, "-", "5," "1".
std::string EchoText(const std::string& digits) {
  std::string text;
  for (size_t i = 0; i < digits.size(); ++i) {
    text += digits[i];
    if (i % 2 == 0) text += ',';
    if (i == 1) text += '-';
  }
  return text;
}

// The column where the next character of the echo goes.
int NextColumn(const Entry& entry) {
  return entry.col + static_cast<int>(EchoText(entry.digits).size());
}

// Writes the echo again from the prompt on, in the plain bright colour, and clears the
// rest of the line.
void ShowEcho(const Entry& entry) {
  const GameState& g = Game;
  TextScreen& screen = sys::Screen();
  screen.Locate(entry.line, entry.col);
  screen.SetColour(g.NormalColour, g.BackgroundColour);
  screen.Print(std::string(TextScreen::COLS + 1 - entry.col, ' '));
  screen.Locate(entry.line, entry.col);
  screen.SetColour(g.NormalColour + g.BrightOffset, g.BackgroundColour);
  screen.Print(EchoText(entry.digits));
}

void AddStep(Entry& entry, const std::string& digits) {
  entry.digits += digits;
  entry.steps[static_cast<size_t>(entry.step_count++)] = static_cast<int>(digits.size());
}

void TakeBackStep(Entry& entry) {
  if (entry.step_count == 0) return;
  const int size = entry.steps[static_cast<size_t>(--entry.step_count)];
  entry.digits.resize(entry.digits.size() - static_cast<size_t>(size));
}

void Blip(double hz) {
  if (!Game.SoundOn) return;
  sys::ToneThenRest(hz, 0.5);
  sys::WaitMusicEnd();
}

// Rewrites "YOUR MOVE? " on the side's line; returns the entry that starts after it. The
// count of a search made for this side (after Esc) does not stay beside the prompt.
Entry WritePrompt(Side side) {
  TextScreen& screen = sys::Screen();
  const BoardView view = GameBoardView();
  const Palette palette = GamePalette();
  ClearSearchCount(view, palette, side);
  ClearSideMessage(view, palette, side);
  ShowSideMessage(view, palette, side, "YOUR MOVE? ", MessageStyle::Bright);
  Entry entry;
  entry.line = screen.CursorRow();
  entry.col = screen.CursorCol();
  return entry;
}

// An accepted draw ends the game; a refused one starts the countdown for the side that
// refused it.
void OfferDraw() {
  GameState& g = Game;
  if (g.DrawOffered || g.DrawCountdown) return;
  g.DrawOffered = AskOfferDraw(GameDialogScene);
  if (!g.DrawOffered) return;
  const Side offerer = SideOfNumber(g.SideToMove);
  const Side replier = Opponent(offerer);
  // Scores run to +-32767: their difference needs more than 16 bits.
  const DrawReplier reply{
      .computer = g.PlayerType[replier] == CMP,
      .lead = int{g.SideScore[replier]} - int{g.SideScore[offerer]},
      .history = &g.History,
  };
  switch (AnswerDrawOffer(GameDialogScene, reply)) {
    case DrawAnswer::Accepted:
      g.GameOver = true;
      g.Winner = 0;
      g.EndedBy = GameEnding::DrawAgreed;
      break;
    case DrawAnswer::Refused:
      StartDrawCountdown(g.GameBoard, replier);
      break;
    case DrawAnswer::Unanswered:
      break;
  }
  g.DrawOffered = false;
}

// Q or X abort the game, R or F resign it, each once confirmed.
void GiveUpGame(GiveUp kind) {
  if (!AskResignOrAbort(GameDialogScene, kind)) return;
  GameState& g = Game;
  g.GameOver = true;
  if (kind == GiveUp::Resign) {
    g.Winner = static_cast<int16_t>(Opponent(g.SideToMove));
    g.EndedBy = GameEnding::Resigned;
  } else {
    g.StopSearch = true;
    g.EndedBy = GameEnding::Aborted;
  }
}

// "!": true when the player chose to end this game and start another.
bool AbortAndRestart() {
  if (!AskAbortAndRestart(GameDialogScene)) return false;
  Game.GameOver = true;
  Game.Winner = 0;
  Game.EndedBy = GameEnding::Aborted;
  return true;
}

// What a key did: not a command; a command after which the prompt is written again; a
// command to ignore now; the game ended; the move is handed to the computer.
// The additions: a take-back was made, a hint is wanted.
enum class Command { NotACommand, Rewrite, Ignored, GameEnded, HandOver, TakenBack, Hint };

// The one-key commands: D, Q/X, R/F, "!" and Esc; and the additions U (take back), H (a
// hint), M (marks on the last move's squares) and V (a review of the game). The computer
// does not think on the player's time while a dialog is open.
Command RunCommandKey(const std::string& key, Side side) {
  if (key.size() != 1) return Command::NotACommand;
  switch (key[0]) {
    case 'U':
      return TakeBack() ? Command::TakenBack : Command::Ignored;
    case 'H':
      return Command::Hint;
    case 'M':
      ToggleMoveMarks();
      return Command::Ignored;
    case 'V':
      ReviewGame(side);
      return Command::Rewrite;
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
      GiveUpGame(GiveUp::Abort);
      return Command::Rewrite;
    }
    case 'R':
    case 'F': {
      const PonderingPaused paused;
      GiveUpGame(GiveUp::Resign);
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
  // A button still held when the program is asked to end is no click.
  if (sys::CutShort()) return std::nullopt;
  const SquarePick pick = SquareFromMouse();
  if (pick.row == 0) return std::nullopt;
  return pick;
}

// Takes the entered square as the move's first (n = 0) or second square. False when it
// cannot be that square, and the entry starts again without a word.
bool AcceptSquare(int n, Side side, BoardSquare square, MoveRecord& move) {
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

// Square n (0 or 1) of the digits, as a board square.
BoardSquare SquareOfDigits(const std::string& digits, int n) {
  const int d = digits[static_cast<size_t>(2 * n)] - '0';
  const int k = digits[static_cast<size_t>(2 * n + 1)] - '0';
  return BoardSquare{DisplayRow(GameBoardView(), d), k};
}

// How the entry of a move ended: both squares given, a restart from the prompt, or no
// move at all (Esc, the side now played by the computer, a quit request, the game over).
enum class EntryEnd { Complete, Restart, NoMove, TakenBack, Hint };

// The board without the hint's marks, and the line without its text.
void ClearHint(Entry& entry) {
  if (!entry.hint) return;
  const BoardView view = GameBoardView();
  const Palette palette = GamePalette();
  DrawSquare(view, palette, Game.GameBoard, entry.hint->FromRow, entry.hint->FromCol);
  DrawSquare(view, palette, Game.GameBoard, entry.hint->ToRow, entry.hint->ToCol);
  ShowGameLastMove();
  entry.hint.reset();
  ShowEcho(entry);
}

// The hint after the prompt, where the echo of the next key will stand, and its squares.
void ShowHint(Entry& entry, const MoveRecord& hint) {
  TextScreen& screen = sys::Screen();
  screen.Locate(entry.line, entry.col);
  const BoardView view = GameBoardView();
  const Palette palette = GamePalette();
  SetSideColour(palette, SideOfNumber(Game.SideToMove), MessageStyle::Plain);
  screen.Print(HintText(hint));
  MarkSquare(view, palette, hint.FromRow, hint.FromCol, SquareMark::Hint);
  MarkSquare(view, palette, hint.ToRow, hint.ToCol, SquareMark::Hint);
  screen.SetColour(Game.NormalColour, Game.BackgroundColour);
  entry.hint = hint;
}

// Reads digits, clicks, Backspace and the one-key commands until both squares are given.
EntryEnd ReadEntry(Side side, Entry& entry, MoveRecord& move) {
  const GameState& g = Game;
  InputCursor cursor;
  for (;;) {
    if (g.PlayerType[side] == CMP || g.QuitRequested) {
      MouseHide();
      return EntryEnd::NoMove;
    }
    cursor.At(entry.line, NextColumn(entry));
    const size_t before = entry.digits.size();
    if (const std::optional<SquarePick> pick = ClickedSquare()) {
      ClearHint(entry);
      // A click replaces whatever was typed for this square.
      if (entry.digits.size() % 2 == 1) TakeBackStep(entry);
      AddStep(entry, std::to_string(pick->row) + std::to_string(pick->col));
    } else {
      std::string key = sys::InKey();
      if (key.empty()) {
        sys::Idle();
        continue;
      }
      key = UpperLetter(key);
      ClearHint(entry);
      const Command command = RunCommandKey(key, side);
      if (command == Command::TakenBack) {
        MouseHide();
        return EntryEnd::TakenBack;
      }
      if (command == Command::Hint) {
        MouseHide();
        return EntryEnd::Hint;
      }
      if (command == Command::HandOver) {
        MouseHide();
        return EntryEnd::NoMove;
      }
      if (command == Command::GameEnded) return EntryEnd::NoMove;
      if (command == Command::Rewrite) {
        MouseHide();
        return EntryEnd::Restart;
      }
      if (command == Command::Ignored) continue;
      if (key == std::string(1, KEY_BS)) {
        TakeBackStep(entry);
        if (entry.digits.size() < 2) move.Valid = 0;
        ShowEcho(entry);
        continue;
      }
      const int limit = entry.digits.size() % 2 == 0 ? g.Rows : g.Cols;
      if (!InRangeText(key, 1, limit)) continue;
      AddStep(entry, key);
    }
    // The first square is taken, or refused, as soon as its second digit is in.
    if (before < 2 && entry.digits.size() >= 2 &&
        !AcceptSquare(0, side, SquareOfDigits(entry.digits, 0), move)) {
      MouseHide();
      return EntryEnd::Restart;
    }
    ShowEcho(entry);
    if (entry.digits.size() == 4) {
      MouseHide();
      return AcceptSquare(1, side, SquareOfDigits(entry.digits, 1), move) ? EntryEnd::Complete
                                                                          : EntryEnd::Restart;
    }
  }
}

// The hint's search, with a word on the prompt's line while it runs.
std::optional<MoveRecord> ThinkOfHint(Side side) {
  ShowSideMessage(GameBoardView(), GamePalette(), side, "YOUR MOVE? HINT: THINKING (ESC STOPS)",
                  MessageStyle::Bright);
  return SearchHint();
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
  const Side side = SideOfNumber(g.SideToMove);
  moved = false;
  LoadGamePosition();
  CopyLevelDown(1);
  g.ChosenMove.Valid = 0;
  MoveRecord& move = g.ChosenMove;
  PonderingDuringEntry pondering;
  NotePromptState();
  std::optional<MoveRecord> hint;
  for (;;) {
    Entry entry = WritePrompt(side);
    if (hint) ShowHint(entry, *hint);
    hint.reset();
    StartPondering();
    Blip(100);
    sys::FlushKeys();
    const EntryEnd end = ReadEntry(side, entry, move);
    if (end == EntryEnd::NoMove || end == EntryEnd::TakenBack || g.GameOver) return;
    if (end == EntryEnd::Hint) {
      hint = ThinkOfHint(side);
      if (g.PlayerType[side] == CMP || g.QuitRequested) return;
      continue;
    }
    if (end == EntryEnd::Restart) continue;
    if (!IsLegalMove(1, SideNumber(side), move.FromRow, move.FromCol, move.ToRow, move.ToCol)) {
      move.Valid = 0;
      continue;
    }
    pondering.Moved(move);
    // The pitch is drawn only when it sounds, so the random sequence does not depend on it.
    if (g.SoundOn) Blip(MoveBlipPitch());
    ExecuteChosenMove();
    LoadGamePosition();
    CopyLevelDown(1);
    moved = true;
    return;
  }
}

}  // namespace velmoran
