#pragma once
// What the search shows while it runs, the keys it takes, and the announcement of a move.
#include <string>

#include "display/side_messages.h"
#include "player/search_observer.h"

namespace velmoran {

// "3,5->3,8" in the player's view.
std::string MoveText(int from_row, int from_col, int to_row, int to_col);
// The move in ChosenMove and its value on the mover's message line.
void AnnounceMove();
// Polls the keyboard during the search (Esc, "!") and turns a quit request into reason 3.
// The keyboard itself is read every few milliseconds of the search's time.
void PollSearchKeys();
// The same at once, whenever it was last read: before the search's result is used and
// during the wait for the least thinking time.
void LookAtSearchKeys();

// Screen line of ply p's monitor line.
int MonitorLine(int p);
// Place of item i (1..9) of the best line of `side`.
ScreenPlace BestLineSlot(int side, int i);

// The monitor's display hooks, called by the search.
void ShowTriedMove(int p, int m, bool ok);
void ShowBounds(int p);
void DimMonitorLine(int p);
void ShowNodeStatus(int p);
// The count at a leaf while the search is shown. With the search display off the count
// reaches the screen at the keyboard checks and when the search ends instead, so that it
// is formatted only when the text shown can change.
void ShowEvalCount();
// Writes EvalCount now, whatever was shown before.
void WriteEvalCount();
// The display half of RecordBest.
void ShowBestLine(int p, int m);
// Blanks items 2..9 of the side's best line, beside the board (item 1 is on its message
// line, where the move's announcement replaces it).
void ClearBestLineItems(int side);
// Answers the search's question "is a key check due?" and reads the keyboard.
void StartKeyChecks();

// The monitor as the search's observer: the screen and key side of a running search.
// Each call first puts the search's progress where the display and the key handlers
// read it (the search state, the move lists, the working levels).
class SearchMonitor final : public SearchObserver {
 public:
  void SearchStarted() override;
  void SearchFinished(const SearchProgress& progress) override;
  bool PollKeys(const SearchProgress& progress) override;
  int DisplayMode() override;
  void BestMoveChanged(const SearchProgress& progress, int p, int m) override;
  void LevelChanged(const SearchProgress& progress, int level, const Position& board) override;
  void MoveTried(const SearchProgress& progress, int p, int m, bool legal) override;
  void WindowSet(const SearchProgress& progress, int p) override;
  void MoveTakenBack(const SearchProgress& progress, int p) override;
  void MoveSearched(const SearchProgress& progress, int p) override;
  void LeafEvaluated(const SearchProgress& progress) override;
  void WaitForStep() override;
};

}  // namespace velmoran
