/*
 * Hands the game position to a search machine as a self-contained setup and writes the result back
 * into Game and Search. LoadGamePosition must have run first, since the setup reads ply 0 and
 * LevelSide[1].
 */
#include "play/game_search.h"

#include "core/game_state.h"
#include "core/random_source.h"
#include "search/search_machine.h"
#include "search/search_state.h"

namespace velmoran {

void MirrorProgress(const SearchProgress& pr) {
  Search.Ply = static_cast<int16_t>(pr.ply);
  Search.DepthLimit = static_cast<int16_t>(pr.depth_limit);
  Search.LastDepth = static_cast<int16_t>(pr.last_depth);
  Search.SearchLevel = static_cast<int16_t>(pr.search_level);
  Search.EvalCount = pr.eval_count;
  Search.EvalTotal = pr.evaluations;
  Search.PlyValue = pr.value;
  Search.PlyBest = pr.best;
  Search.PlyLo = pr.lo;
  Search.PlyHi = pr.hi;
  Search.MoveIndex = pr.move_index;
  Search.BestLine = pr.best_line;
  // Without a recorded move the old ChosenMove stays, so a caller clears its Valid before
  // searching to tell the two apart.
  if (pr.chosen.Valid > 0) {
    Game.ChosenMove = pr.chosen;
    Game.ChosenMoveScore = pr.chosen_score;
  }
}

SearchSetup GameSearchSetup() {
  SearchSetup setup;
  setup.board = Game.BoardStack[0];
  setup.side = Game.LevelSide[1];
  setup.level = Game.Level;
  setup.king_assists = Game.KingAssists;
  setup.rows = Game.Rows;
  setup.cols = Game.Cols;
  setup.throne_row = Game.ThroneRow;
  setup.throne_col = Game.ThroneCol;
  setup.mobility = Game.Mobility.slots;
  // The search draws from a copy; the game's own source moves on only when TakeSearchOutcome
  // stores the copy back.
  setup.random = GameRandomSource();
  return setup;
}

void TakeSearchOutcome(const SearchOutcome& out, const SearchProgress& progress) {
  SetGameRandomSource(out.random);
  MirrorProgress(progress);
  Game.Mobility.slots = out.mobility;
  // Only ever sets the flag: a stop already asked for survives a search that ran to its end.
  if (out.stopped) Game.StopSearch = true;
}

void SearchBestMove(SearchObserver& observer) {
  SearchMachine machine;
  const SearchOutcome out = machine.Run(GameSearchSetup(), observer);
  TakeSearchOutcome(out, machine.Progress());
}

}  // namespace velmoran
