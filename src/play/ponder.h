#pragma once
// Thinking on the player's time. While a person considers a move against the computer,
// the computer's replies to that person's likeliest moves are searched on the other cores,
// each from exactly the setup the computer's turn will have after that move: the board,
// the move counts and the random source's position once the move's tones, the turn tone
// and the side scores have drawn. A reply is used only when the turn's setup equals the
// one it was searched from, so a wrong guess only costs the time it took.
#include <cstdint>
#include <vector>

#include "core/board.h"
#include "search/search_observer.h"

namespace velmoran {

class SearchMonitor;

// Starts pondering the person's move (SideToMove) when the other side is the computer's,
// the machine has cores to spare and the search display is off; forgets nothing found so
// far. Called whenever the move prompt is written.
void StartPondering();
// The person entered `move` (ChosenMove): only the reply to it is still searched.
void PonderOnly(const MoveRecord& move);
// Stops every search in the background; what was found stays for the turn to use.
void StopPondering();
// Stops every search in the background and forgets what was found (the game ended).
void EndPondering();
// Holds pondering while a dialog is open: afterwards it goes on where it stood, or starts
// afresh when the dialog changed what the replies start from.
class PonderingPaused {
 public:
  PonderingPaused();
  ~PonderingPaused();
  PonderingPaused(const PonderingPaused&) = delete;
  PonderingPaused& operator=(const PonderingPaused&) = delete;

 private:
  bool was_pondering_;
};

// The computer's search of its turn (ply 0 loaded), as SearchBestMove does it; but when
// the reply to exactly this setup was pondered, the turn shows and takes that instead. A
// reply still being pondered is waited for and shown as it comes; a key (or a quit
// request) meanwhile stops it where it stands and is taken as the search's keyboard would
// take it there. Pondering is then over and its results are forgotten.
void SearchBestMoveOrPondered(SearchMonitor& monitor);

// How pondering has gone since the program started (or the counts were reset).
struct PonderCounts {
  int32_t searched = 0;  // replies searched to the end in the background
  int32_t taken = 0;     // replies a turn took from pondering
  int32_t waited = 0;    // ... of those, replies the turn waited for
  int32_t ahead = 0;     // ... of those, replies searched before the person's move was known
  int32_t ready = 0;     // ... of those, replies found before the person's move was known
};
PonderCounts PonderingCounts();
// What pondering had of the computer's reply when the person's move became known, one
// note a move (since the start, or since the counts were reset).
struct PonderNote {
  enum class Had : uint8_t { Finished, UnderWay, Queued, NotForecast };
  Had had = Had::NotForecast;
  int rank = 0;         // the move's place among the forecasts, 1 the likeliest; 0 none
  double searched = 0;  // seconds its search had run by then, stopped runs included
  int restarts = 0;     // times its search was stopped and queued again before
};
std::vector<PonderNote> PonderingNotes();
void ResetPonderingCounts();
// The number of background searches at once: kFollowCores takes one fewer than the cores
// the process may run on, at most four (so one core ponders nothing), and none when the
// process has a limit on its processor time; 0 ponders nothing.
inline constexpr int kFollowCores = -1;
void SetPonderWorkers(int workers);
// The number of background searches pondering starts now.
int PonderWorkers();
// Waits (without a step boundary) until the reply to `move` of the person to move has been
// pondered to the end, or `seconds` have passed; true when it has. For tests.
bool WaitUntilPondered(const MoveRecord& move, double seconds);

}  // namespace velmoran
