/*
 * Picks the computer's move by negamax with a lo/hi window, deepening one ply at a time.
 * SearchBestMove resets the shared record and runs SearchTree once per depth limit; SearchTree
 * moves p up and down while EnterNode, NextMove and AfterReply each name the step to take next.
 * Scores, windows and move indexes sit in per-ply arrays instead of call frames, so a ply's slots
 * must stay intact until its node is left. Each value is from the view of the side to move at that
 * ply and changes sign on the way up.
 */
#include "twin/literal_search.h"

#include <cstdlib>
#include <string>

#include "core/game_state.h"
#include "search/search_observer.h"
#include "search/search_state.h"
#include "twin/literal_rules.h"

namespace velmoran::twin {
namespace {

// The front end watching the search that runs now.
SearchObserver* Watcher = nullptr;

// The search as it stands, for the watcher: it lives in the record and the search state.
SearchProgress Progress() {
  SearchProgress pr;
  pr.ply = Search.Ply;
  pr.depth_limit = Search.DepthLimit;
  pr.last_depth = Search.LastDepth;
  pr.search_level = Search.SearchLevel;
  pr.eval_count = Search.EvalCount;
  pr.evaluations = Search.EvalCount;  // never near the wrap at the levels it is run
  pr.side = Game.LevelSide;
  pr.value = Search.PlyValue;
  pr.best = Search.PlyBest;
  pr.lo = Search.PlyLo;
  pr.hi = Search.PlyHi;
  pr.move_index = Search.MoveIndex;
  pr.best_line = Search.BestLine;
  for (int p = 1; p < PLIES; ++p) {
    pr.move_count[p] = Game.MoveCount(p);
    const int m = Search.MoveIndex[p];
    // Index 0 means that no move of this ply has been tried yet, so the entry keeps its default.
    if (m >= 1 && m <= MAX_MOVES) pr.tried[p] = Game.MoveList[p][m];
  }
  pr.chosen = Game.ChosenMove;
  pr.chosen_score = Game.ChosenMoveScore;
  return pr;
}

void ShowLevel(int level) {
  Watcher->PlyChanged(Progress(), level, Game.BoardStack[level]);
}

// Where the walk over the tree stands at ply p.
enum class Step { EnterNode, NextMove, AfterReply, LeaveNode };

// Mobility needs the move counts of both sides. EnterNode has stored the mover's, so the side is
// flipped (3 - 1 = 2) for a second generation and put back before the evaluation. That generation
// overwrites the move list of ply p, which a leaf no longer needs.
void ScoreLeaf(int p) {
  const int side = Game.LevelSide[p];
  Game.LevelSide[p] = static_cast<int16_t>(3 - side);
  GenerateMoves(p);
  Game.Mobility.slots[3 - side] = Game.MoveCount(p);
  Game.LevelSide[p] = static_cast<int16_t>(side);
  Search.PlyValue[p] = static_cast<int16_t>(EvaluateLeaf(p));
  Search.EvalCount += 1;
  Watcher->LeafEvaluated(Progress());
}

// Steps 1 to 5 of a node at ply p; the next step to take.
Step EnterNode(int p) {
  Search.Ply = static_cast<int16_t>(p);
  CopyLevelDown(p);
  if (Game.SearchDisplayMode > 0) ShowLevel(p);
  // Generated before the depth test because leaves need the count too. Move generation also draws
  // from the game's random source, so leaving out or reordering a call changes later move orders.
  GenerateMoves(p);
  Game.Mobility.slots[Game.LevelSide[p]] = Game.MoveCount(p);
  if (p > Search.DepthLimit) {
    ScoreLeaf(p);
    return Step::LeaveNode;
  }
  // The parent's window seen from the other side: 10..50 at ply p - 1 becomes -50..-10 here.
  Search.PlyHi[p] = static_cast<int16_t>(-Search.PlyLo[p - 1]);
  Search.PlyLo[p] = static_cast<int16_t>(-Search.PlyHi[p - 1]);
  Search.PlyBest[p] = -32767;
  // A side without a move has lost; the parent negates this to 32767, a win.
  if (Game.MoveCount(p) < 1) {
    Search.PlyValue[p] = -32767;
    return Step::LeaveNode;
  }
  Search.MoveIndex[p] = 0;
  return Step::NextMove;
}

// Step 6, items 1 to 5: makes the next move (the reply at ply p + 1 comes next), or
// finishes the node.
Step NextMove(int p) {
  const int m = Search.MoveIndex[p] + 1;
  if (m > Game.MoveCount(p)) {
    Search.PlyValue[p] = Search.PlyBest[p];
    return Step::LeaveNode;
  }
  Search.MoveIndex[p] = static_cast<int16_t>(m);
  Search.KeyPollCountdown -= 1;
  // The countdown starts at 0, so the first move polls, then the 8th, the 15th and so on.
  if (Search.KeyPollCountdown < 0) {
    Search.KeyPollCountdown = 6;
    if (Watcher->PollKeys(Progress())) Game.StopSearch = true;
  }
  if (Game.StopSearch) return Step::LeaveNode;
  SearchMakeMove(p, m);
  if (Game.SearchDisplayMode > 0) Watcher->WindowSet(Progress(), p);
  return Step::EnterNode;
}

// Step 6, items 6 to 12, once the reply to move MoveIndex(p) has been searched.
Step AfterReply(int p) {
  const int m = Search.MoveIndex[p];
  Search.PlyValue[p] = static_cast<int16_t>(-Search.PlyValue[p + 1]);
  SearchUndoMove(p, m);
  // After a stop the reply's value may be unfinished, so it is dropped, but only once the move has
  // been undone. Every ply on the way up thus takes its move back.
  if (Game.StopSearch) return Step::LeaveNode;
  if (Search.PlyValue[p] > Search.PlyBest[p]) {
    Search.PlyBest[p] = Search.PlyValue[p];
    RecordBest(p, m);
  }
  if (Game.SearchDisplayMode > 0) Watcher->MoveSearched(Progress(), p);
  // The opponent already has a better choice higher up, so the remaining moves cannot matter.
  if (Search.PlyBest[p] >= Search.PlyHi[p]) {
    Search.PlyValue[p] = Search.PlyBest[p];
    return Step::LeaveNode;
  }
  if (Search.PlyBest[p] > Search.PlyLo[p]) Search.PlyLo[p] = Search.PlyBest[p];
  return Step::NextMove;
}

// The tree below ply 1 walked without recursion.
void SearchTree() {
  int p = 1;
  Step step = Step::EnterNode;
  for (;;) {
    switch (step) {
      case Step::EnterNode:
        if (Game.StopSearch) {
          // The node returns at once and leaves Ply alone.
          if (p == 1) return;
          p -= 1;
          step = Step::AfterReply;
        } else {
          step = EnterNode(p);
        }
        break;
      case Step::NextMove:
        step = NextMove(p);
        if (step == Step::EnterNode) p += 1;
        break;
      case Step::AfterReply:
        step = AfterReply(p);
        break;
      case Step::LeaveNode:
        Search.Ply = static_cast<int16_t>(p - 1);
        if (Game.SearchDisplayMode > 0) ShowLevel(p - 1);
        if (p == 1) return;
        p -= 1;
        step = Step::AfterReply;
        break;
    }
  }
}

}  // namespace

void SearchMakeMove(int p, int m) {
  const MoveRecord move = Game.MoveList[p][m];
  const int side = Game.LevelSide[p];
  const bool ok = IsLegalMove(p, side, move.FromRow, move.FromCol, move.ToRow, move.ToCol);
  if (Game.SearchDisplayMode > 0) Watcher->MoveTried(Progress(), p, m, ok);
  if (!ok) {
    if (Game.SearchDisplayMode > 0) Watcher->WaitForStep();
    return;
  }
  MakeMove(p, side, move.FromRow, move.FromCol, move.ToRow, move.ToCol);
  if (Game.SearchDisplayMode > 0) {
    ShowLevel(p);
    if (Game.SearchDisplayMode == 2) Watcher->WaitForStep();
  }
}

void SearchUndoMove(int p, int m) {
  const MoveRecord move = Game.MoveList[p][m];
  if (Game.SearchDisplayMode > 0) Watcher->MoveTakenBack(Progress(), p);
  RestoreLevel(p, move.FromRow, move.FromCol, move.ToRow, move.ToCol);
  if (Game.SearchDisplayMode > 0) ShowLevel(p);
}

void RecordBest(int p, int m) {
  // Move 0 stands for no move yet: the watcher is told, and nothing is recorded.
  if (m >= 1) {
    const MoveRecord move = Game.MoveList[p][m];
    Search.BestLine[p] = {move.FromRow, move.FromCol, move.ToRow, move.ToCol};
    // Scores from depth limit 1 are too shallow to choose by unless they decide the game. A score
    // of 40 there fills BestLine but leaves ChosenMove alone.
    const bool usable = Search.DepthLimit != 1 || std::abs(Search.PlyBest[1]) == 32767;
    if (p == 1 && usable) {
      Game.ChosenMove = move;
      Game.ChosenMoveScore = Search.PlyBest[1];
    }
  }
  Watcher->BestMoveChanged(Progress(), p, m);
}

void SearchBestMove(SearchObserver& observer) {
  // Must come before RecordBest, which calls the watcher without testing it.
  Watcher = &observer;
  Search.SearchLevel = Game.Level;
  Search.LastDepth = static_cast<int16_t>(Search.SearchLevel + 1);
  RecordBest(1, 0);
  Search.EvalCount = 0;
  Search.KeyPollCountdown = 0;
  observer.SearchStarted();
  // Once StopSearch is set, the remaining limits pass quickly, since SearchTree returns at ply 1
  // before touching anything.
  for (Search.DepthLimit = 1; Search.DepthLimit <= Search.LastDepth; ++Search.DepthLimit) {
    for (int p = 0; p <= 10; ++p) {
      Search.PlyLo[p] = -32767;
      Search.PlyHi[p] = 32767;
    }
    Search.Ply = 0;
    SearchTree();
    // A forced win or loss is settled, so looking deeper cannot change it.
    if (std::abs(Search.PlyBest[1]) == 32767) break;
  }
  observer.SearchFinished(Progress());
  Watcher = nullptr;
}

}  // namespace velmoran::twin
