#pragma once
// What the search shows while it runs, the keys it takes, and the announcement of a move.
#include <cstdint>
#include <string>

#include "display/side_messages.h"
#include "search/search_observer.h"

namespace velmoran {

// "3,5->3,8" in the player's view.
std::string MoveText(int from_row, int from_col, int to_row, int to_col);
// The move in ChosenMove and its value on the mover's message line.
void AnnounceMove();

// Screen line of ply p's monitor line.
int MonitorLine(int p);
// Place of item i (1..9) of the best line of `side`.
ScreenPlace BestLineSlot(int side, int i);

// The monitor lines of display modes 1 and 2, drawn from the progress they are handed.
void ShowTriedMove(const SearchProgress& progress, int p, int m, bool ok);
void ShowBounds(const SearchProgress& progress, int p);
void DimMonitorLine(int p);
void ShowNodeStatus(const SearchProgress& progress, int p);
// The display half of recording a best move: the best line from item 1 (with the search's
// level and value) to the last ply of the iteration, or the whole line cleared at m = 0.
void ShowBestLine(const SearchProgress& progress, int p, int m);
// Blanks items 2..9 of the side's best line, beside the board (item 1 is on its message
// line, where the move's announcement replaces it).
void ClearBestLineItems(int side);
// "EVALS:#########" at the start of the thinking side's line.
void WriteEvalCount(uint32_t count);

// The monitor as the search's observer: the screen and key side of a running search. It
// draws what each call hands it and keeps what its keys need between calls (the root move
// found so far, the count, when the keyboard was last looked at), so the search's progress
// is never copied anywhere else.
class SearchMonitor final : public SearchObserver {
 public:
  // `listener` hears every call before the monitor acts on it (a test's probe); null for
  // none.
  explicit SearchMonitor(SearchObserver* listener = nullptr) : listener_(listener) {}

  void SearchStarted() override;
  void SearchFinished(const SearchProgress& progress) override;
  bool PollKeys(const SearchProgress& progress) override;
  int DisplayMode() override;
  void BestMoveChanged(const SearchProgress& progress, int p, int m) override;
  void PlyChanged(const SearchProgress& progress, int ply, const Position& board) override;
  void MoveTried(const SearchProgress& progress, int p, int m, bool legal) override;
  void WindowSet(const SearchProgress& progress, int p) override;
  void MoveTakenBack(const SearchProgress& progress, int p) override;
  void MoveSearched(const SearchProgress& progress, int p) override;
  void LeafEvaluated(const SearchProgress& progress) override;
  void WaitForStep() override;

  // Forgets the last keyboard check and the count shown, as a search does when it starts.
  void StartKeyChecks();
  // The count of a search that runs elsewhere (a pondered reply being followed).
  void NoteEvalCount(uint32_t count) { eval_count_ = count; }
  // Looks at the keyboard now, whenever it was last read (Esc, "!"), and turns a quit
  // request into reason 3: before the search's result is used, during the wait for the
  // least thinking time, and while a pondered reply is followed.
  void LookAtKeys();
  // The count at a leaf while the search is shown. With the search display off the count
  // reaches the screen at the keyboard checks and when the search ends instead, so that it
  // is formatted only when the text shown can change.
  void ShowEvalCount();

 private:
  void Note(const SearchProgress& progress);
  bool KeyCheckIsDue();
  void ShowEvalCountIfChanged();
  void WriteCount();
  void StopOnEscape();

  SearchObserver* listener_ = nullptr;
  // What the keys need of the search: the root move the game would play now, the count.
  MoveRecord chosen_{};
  uint32_t eval_count_ = 0;
  // Polls left until the clock is read again with the display off, and when the keyboard
  // was last looked at on the monotonic clock (below 0 before the first look).
  int key_check_countdown_ = 0;
  double last_key_check_ = -1;
  // The count on the screen and when it was written (the screen gets the count only when
  // it changed).
  uint32_t shown_eval_count_ = 0;
  bool eval_count_shown_ = false;
  double eval_count_shown_at_ = -1;
};

}  // namespace velmoran
