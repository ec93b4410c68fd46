#include "play/search_monitor.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/game_state.h"
#include "dialogs/game_dialogs.h"
#include "dialogs/prompts.h"
#include "dialogs/sound_tone.h"
#include "display/board_display.h"
#include "display/screen_map.h"
#include "platform/speaker.h"
#include "platform/system.h"
#include "play/game_board_view.h"
#include "play/game_dialog_scene.h"
#include "play/game_palette.h"
#include "play/game_position.h"
#include "play/monitor_text.h"
#include "search/search_state.h"

namespace velmoran {
namespace {

// With the search display off the keyboard is checked every 2 ms of the search's own
// time: a check runs the command keys and reads the terminal, which costs as much as many
// moves, and a key typed at any moment is still seen at once. The time itself is read at
// every 16th poll (about a hundred moves tried), so the count of polls is not what
// decides: a short search at a low level looks as often as a long one.
constexpr int POLLS_PER_CLOCK_READ = 16;
constexpr double KEY_CHECK_SECONDS = 0.002;

constexpr char ESC_KEY[] = "\x1b";

bool DisplayOn() {
  return Game.SearchDisplayMode > 0;
}

void WriteAt(int line, int col, std::string_view text) {
  TextScreen& screen = sys::Screen();
  screen.Locate(line, col);
  screen.Print(text);
}

void ClearToEndOfLine(int line, int col) {
  TextScreen& screen = sys::Screen();
  screen.SetColour(Game.NormalColour, Game.BackgroundColour);
  screen.Locate(line, col);
  for (int c = col; c <= TextScreen::COLS; ++c) screen.PrintChar(' ');
}

// Row "," column "->" row "," column, rows as the player sees them.
void AddMoveText(MonitorText& text, int fr, int fc, int tr, int tc) {
  const BoardView view = GameBoardView();
  const auto row = [&view](int r) { return r > 0 ? DisplayRow(view, r) : 0; };
  const auto col = [](int c) { return c > 0 ? c : 0; };
  text.AddNumber(row(fr)).AddChar(',').AddNumber(col(fc)).Add("->");
  text.AddNumber(row(tr)).AddChar(',').AddNumber(col(tc));
}

// " (14)" or " (-7)": a search value measured against the scores of the game position.
void AddValue(MonitorText& text, int side, int value) {
  const long v =
      static_cast<long>(Game.SideScore.slots[Opponent(side)]) - Game.SideScore.slots[side] + value;
  text.Add(" (");
  if (v < 0) text.AddChar('-');
  text.AddNumber(std::labs(v)).AddChar(')');
}

void ClearBestLine(int side) {
  const ScreenPlace first = BestLineSlot(side, 1);
  ClearToEndOfLine(first.line, first.col);
  ClearBestLineItems(side);
}

void ShowBestItem(const SearchProgress& pr, int side, int i) {
  const ScreenPlace slot = BestLineSlot(side, i);
  SetSideColour(GamePalette(), SideOfNumber(side), MessageStyle::Bright);
  MonitorText text;
  if (i == 1) text.Add("BEST MOVE (").AddField(pr.search_level, 1).Add("): ");
  const LineMove& move = pr.best_line[i];
  const int start = text.Size();
  AddMoveText(text, move.FromRow, move.FromCol, move.ToRow, move.ToCol);
  if (i > 1) {
    text.Cut(start + 10);
  } else {
    AddValue(text, side, pr.best[1]);
    text.Cut(TextScreen::COLS - slot.col + 1);
  }
  WriteAt(slot.line, slot.col, text.View());
  if (i == 1) {
    ClearToEndOfLine(slot.line, slot.col + text.Size());
  } else {
    sys::Screen().SetColour(Game.NormalColour, Game.BackgroundColour);
    for (int n = text.Size(); n < 10; ++n) sys::Screen().PrintChar(' ');
  }
}

void StopForQuit() {
  Game.StopReason = STOP_QUIT;
  Game.StopSearch = true;
}

void AbortOnBang() {
  if (!AskAbortAndRestart(GameDialogScene)) return;
  Game.StopReason = STOP_ABORT_GAME;
  Game.StopSearch = true;
}

}  // namespace

std::string MoveText(int from_row, int from_col, int to_row, int to_col) {
  MonitorText text;
  AddMoveText(text, from_row, from_col, to_row, to_col);
  return std::string(text.View());
}

void AnnounceMove() {
  const int side = Game.SideToMove;
  const MoveRecord& move = Game.ChosenMove;
  MonitorText text;
  AddMoveText(text, move.FromRow, move.FromCol, move.ToRow, move.ToCol);
  AddValue(text, side, Game.ChosenMoveScore);
  ShowSideMessage(GameBoardView(), GamePalette(), SideOfNumber(side), text.View(),
                  MessageStyle::Bright);
}

int MonitorLine(int p) {
  return std::clamp(p + 4, 6, 22);
}

ScreenPlace BestLineSlot(int side, int i) {
  const ScreenPlace line = SideMessagePosition(GameBoardView(), SideOfNumber(side));
  if (i <= 1) return line;
  if (line.line < ScreenLine(1)) return {line.line + i + 1, ScreenColumn(1) - 28};
  return {line.line - i - 1, ScreenColumn(1) - 17};
}

void ShowTriedMove(const SearchProgress& pr, int p, int m, bool ok) {
  const int side = pr.side[p];
  const MoveRecord& move = pr.tried[p];
  TextScreen& screen = sys::Screen();
  const int colour = side == WHITE ? Game.NormalColour : Game.ColourRed;
  screen.SetColour(colour + Game.BrightOffset, Game.BackgroundColour);
  MonitorText text;
  text.Add(side == WHITE ? "W" : "B");
  text.AddField(p, 2).AddChar(' ').AddField(m, 2).AddChar('/').AddField(pr.move_count[p], 2);
  const BoardView view = GameBoardView();
  text.AddChar(' ').AddField(DisplayRow(view, move.FromRow), 1).AddChar(' ');
  text.AddField(move.FromCol, 1);
  text.Add(" -> ").AddField(DisplayRow(view, move.ToRow), 1).AddChar(' ').AddField(move.ToCol, 1);
  text.AddChar(' ').Add(ok ? "T" : "F");
  WriteAt(MonitorLine(p), 1, text.View());
  screen.SetColour(Game.NormalColour, Game.BackgroundColour);
}

void ShowBounds(const SearchProgress& pr, int p) {
  TextScreen& screen = sys::Screen();
  screen.SetColour(Game.ColourCyan, Game.BackgroundColour);
  MonitorText text;
  text.AddField(pr.lo[p], 6).AddChar(' ').AddField(pr.hi[p], 6);
  WriteAt(MonitorLine(p), 28, text.View());
  screen.SetColour(Game.NormalColour, Game.BackgroundColour);
}

void DimMonitorLine(int p) {
  TextScreen& screen = sys::Screen();
  const int line = MonitorLine(p);
  for (int col = 1; col <= ScreenColumn(1) - 4; ++col) {
    const uint8_t ch = screen.CharAt(line, col);
    if (ch == ' ') continue;
    int fg = AttrFg(screen.AttrAt(line, col));
    if (fg > 8) fg -= 8;
    screen.PutCell(line, col, ch, MakeAttr(fg, Game.BackgroundColour));
  }
}

void ShowNodeStatus(const SearchProgress& pr, int p) {
  TextScreen& screen = sys::Screen();
  screen.SetColour(Game.NormalColour + Game.BrightOffset, Game.BackgroundColour);
  MonitorText text;
  text.Add("L:").AddField(p, 2).Add(" Q:").AddField(pr.value[p], 6).AddChar(' ');
  text.Add("LO:").AddField(pr.lo[p], 6).Add(" HI:").AddField(pr.hi[p], 6);
  text.Add(" BEST:").AddField(pr.best[p], 6);
  WriteAt(2, 1, text.View());
  screen.SetColour(Game.NormalColour, Game.BackgroundColour);
}

void WriteEvalCount(uint32_t count) {
  TextScreen& screen = sys::Screen();
  screen.SetColour(Game.NormalColour, Game.BackgroundColour);
  MonitorText text;
  text.Add("EVALS:").AddField(static_cast<long>(count), 9);
  WriteAt(SideMessagePosition(GameBoardView(), SideOfNumber(Game.SideToMove)).line, 1, text.View());
}

void ShowBestLine(const SearchProgress& pr, int p, int m) {
  const int side = pr.side[1];
  if (m == 0) {
    ClearBestLine(side);
    return;
  }
  if (p != 1 || !RootResultUsable(pr)) return;
  for (int i = 1; i <= pr.depth_limit - 1; ++i) ShowBestItem(pr, side, i);
}

void ClearBestLineItems(int side) {
  TextScreen& screen = sys::Screen();
  screen.SetColour(Game.NormalColour, Game.BackgroundColour);
  for (int i = 2; i <= 9; ++i) {
    const ScreenPlace slot = BestLineSlot(side, i);
    WriteAt(slot.line, slot.col, "          ");
  }
}

void SearchMonitor::Note(const SearchProgress& pr) {
  if (pr.chosen.Valid > 0) chosen_ = pr.chosen;
  eval_count_ = pr.eval_count;
}

void SearchMonitor::StartKeyChecks() {
  key_check_countdown_ = 0;
  last_key_check_ = -1;
  eval_count_shown_ = false;
  eval_count_shown_at_ = -1;
}

bool SearchMonitor::KeyCheckIsDue() {
  if (DisplayOn()) return true;
  if (--key_check_countdown_ > 0) return false;
  key_check_countdown_ = POLLS_PER_CLOCK_READ;
  const double now = sys::MonotonicSeconds();
  if (last_key_check_ >= 0 && now - last_key_check_ < KEY_CHECK_SECONDS) return false;
  last_key_check_ = now;
  return true;
}

void SearchMonitor::WriteCount() {
  WriteEvalCount(eval_count_);
  shown_eval_count_ = eval_count_;
  eval_count_shown_ = true;
}

void SearchMonitor::ShowEvalCount() {
  if (DisplayOn()) WriteCount();
}

void SearchMonitor::ShowEvalCountIfChanged() {
  if (eval_count_shown_ && shown_eval_count_ == eval_count_) return;
  // The count changes at every leaf; a few dozen rewrites a second are all one can read.
  const double now = sys::TimeOfDay();
  if (eval_count_shown_ && now == eval_count_shown_at_) return;
  eval_count_shown_at_ = now;
  WriteCount();
}

// Esc: offers the best move found so far when there is one, and stops the search.
void SearchMonitor::StopOnEscape() {
  Game.StopReason = STOP_RESTART_TURN;
  if (chosen_.Valid > 0) {
    WriteCount();
    const BoardView view = GameBoardView();
    const Palette palette = GamePalette();
    const Side other = Opponent(SideOfNumber(Game.SideToMove));
    // Between two computers the other side's line still shows its own last count.
    ClearSearchCount(view, palette, other);
    ShowSideMessage(view, palette, other, "ACCEPT CURRENT BEST MOVE (Y/N)? ", MessageStyle::Bright);
    SoundTone(Game.SoundOn, 1900, 1);
    sys::WaitMusicEnd();
    std::string answer;
    // The answer is echoed in the colour of the side whose search it stops.
    AskYesNo(GameDialogScene, answer);
    if (answer == "Y") Game.StopReason = STOP_PLAY_BEST;
    ShowSideMessage(GameBoardView(), GamePalette(), other, "", MessageStyle::Bright);
  }
  SoundTone(Game.SoundOn, 1666, 0.5);
  sys::WaitMusicEnd();
  Game.StopSearch = true;
}

void SearchMonitor::LookAtKeys() {
  if (Game.QuitRequested) return StopForQuit();
  ShowEvalCountIfChanged();
  // A key typed a moment ago counts too, even at the search's last look.
  sys::PollInput();
  const std::string key = sys::InKey();
  if (key == ESC_KEY) {
    StopOnEscape();
  } else if (key == "!") {
    AbortOnBang();
  }
  // A quit asked for while either question waited ends the turn without a move, unless
  // the answer was to abort the game or to play the best move: the program then ends at
  // the next turn boundary, after that move.
  const bool answered =
      Game.StopSearch && (Game.StopReason == STOP_ABORT_GAME || Game.StopReason == STOP_PLAY_BEST);
  if (Game.QuitRequested && !answered) StopForQuit();
}

void SearchMonitor::SearchStarted() {
  if (listener_) listener_->SearchStarted();
  sys::FlushKeys();
  StartKeyChecks();
}

void SearchMonitor::SearchFinished(const SearchProgress& pr) {
  if (listener_) listener_->SearchFinished(pr);
  Note(pr);
  // A key typed since the last check is seen before the search's result is used, however
  // short the search was.
  if (!Game.StopSearch) LookAtKeys();
  WriteCount();
}

bool SearchMonitor::PollKeys(const SearchProgress& pr) {
  if (listener_) listener_->PollKeys(pr);
  if (Game.QuitRequested) {
    StopForQuit();
    return true;
  }
  if (!KeyCheckIsDue()) return false;
  // What a key's handler and the best-move question look at.
  Note(pr);
  LookAtKeys();
  return Game.StopSearch;
}

int SearchMonitor::DisplayMode() {
  return Game.SearchDisplayMode;
}

void SearchMonitor::BestMoveChanged(const SearchProgress& pr, int p, int m) {
  if (listener_) listener_->BestMoveChanged(pr, p, m);
  Note(pr);
  ShowBestLine(pr, p, m);
}

void SearchMonitor::PlyChanged(const SearchProgress& pr, int ply, const Position& board) {
  if (listener_) listener_->PlyChanged(pr, ply, board);
  Note(pr);
  ShowBoardCopy(GameBoardView(), GamePalette(), board);
}

void SearchMonitor::MoveTried(const SearchProgress& pr, int p, int m, bool legal) {
  if (listener_) listener_->MoveTried(pr, p, m, legal);
  Note(pr);
  ShowTriedMove(pr, p, m, legal);
}

void SearchMonitor::WindowSet(const SearchProgress& pr, int p) {
  if (listener_) listener_->WindowSet(pr, p);
  Note(pr);
  ShowBounds(pr, p);
}

void SearchMonitor::MoveTakenBack(const SearchProgress& pr, int p) {
  if (listener_) listener_->MoveTakenBack(pr, p);
  Note(pr);
  DimMonitorLine(p);
}

void SearchMonitor::MoveSearched(const SearchProgress& pr, int p) {
  if (listener_) listener_->MoveSearched(pr, p);
  Note(pr);
  ShowNodeStatus(pr, p);
}

void SearchMonitor::LeafEvaluated(const SearchProgress& pr) {
  if (listener_) listener_->LeafEvaluated(pr);
  Note(pr);
  ShowEvalCount();
}

void SearchMonitor::WaitForStep() {
  if (listener_) listener_->WaitForStep();
  WaitAnyKey();
}

}  // namespace velmoran
