#include "player/search.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/game_state.h"
#include "core/random_source.h"
#include "player/evaluation.h"
#include "player/leaf_mobility.h"
#include "player/move_stream.h"
#include "player/search_observer.h"
#include "player/search_state.h"
#include "rules/make_move.h"
#include "rules/move_generation.h"
#include "rules/position.h"

namespace velmoran {

SearchState Search;

namespace {

// The deepest iteration must leave its leaf on BoardStack level 11.
constexpr int MAX_SEARCH_LEVEL = LEVELS - 3;

// The moves of the node at each ply, made one at a time when the search is not shown.
std::array<MoveStream, PLIES> Streams;
// The line counts of a node whose replies are leaves, when the search is not shown.
std::array<LineCounts, PLIES> LeafBases;

// The front end watching the search that runs now.
SearchObserver* Watcher = nullptr;

bool DisplayOn() {
  return Game.SearchDisplayMode > 0;
}

// A leaf needs both sides' move counts for the evaluation; the lists themselves are not
// needed, but the random source moves on as if both had been generated.
void CountLeafMoves(int p, int level) {
  const int side = Game.LevelSide[p];
  Game.Mobility[side] = static_cast<int16_t>(CountLegalMoves(level, side));
  const int16_t other_count = static_cast<int16_t>(CountLegalMoves(level, Opponent(side)));
  Game.Mobility[Opponent(side)] = other_count;
  Game.MoveCount(p) = other_count;
}

void FinishLeaf(int p, int score) {
  Search.PlyValue[p] = static_cast<int16_t>(score);
  ++Search.EvalCount;
  if (DisplayOn()) Watcher->LeafEvaluated();
}

void ScoreLeaf(int p, int level) {
  CountLeafMoves(p, level);
  // The score is the same from either side's view, with the sign turned.
  FinishLeaf(p, level == p ? EvaluateLeaf(p) : -EvaluateLeaf(level));
}

// The leaf after `move` made at ply p, the last ply: scored on level p, its counts taken
// from the node's line counts.
void ScoreLeafAfter(int p, const MoveRecord& move) {
  if (Search.LeavesOnOwnLevel) {
    CopyLevelDown(p + 1);
    ScoreLeaf(p + 1, p + 1);
    return;
  }
  if (!LeafBases[p].valid) {
    // The node began with the search display on: it has no line counts.
    ScoreLeaf(p + 1, p);
    return;
  }
  SkipRandomDraws(8 * (static_cast<uint64_t>(Game.Rows) + static_cast<uint64_t>(Game.Cols)));
  int white = 0;
  int black = 0;
  CountAfterMove(LeafBases[p], p - 1, p, move.FromRow, move.FromCol, move.ToRow, move.ToCol, white,
                 black);
  Game.Mobility[WHITE] = static_cast<int16_t>(std::min(white, MAX_MOVES));
  Game.Mobility[BLACK] = static_cast<int16_t>(std::min(black, MAX_MOVES));
  Game.MoveCount(p + 1) = Game.Mobility[Game.LevelSide[p]];
  FinishLeaf(p + 1, -EvaluateLeaf(p));
}

// Plays record m of MoveList(p) and searches the reply, without the search display.
void TryMoveQuietly(int p, int m) {
  const MoveRecord& move = Game.MoveList[p][m];
  MakeMove(p, Game.LevelSide[p], move.FromRow, move.FromCol, move.ToRow, move.ToCol);
  if (p + 1 > Search.DepthLimit) {
    // The reply is a leaf, scored where it stands (nothing can have stopped the search
    // since the key poll before this move).
    Search.Ply = static_cast<int16_t>(p + 1);
    ScoreLeafAfter(p, move);
    Search.Ply = static_cast<int16_t>(p);
  } else {
    SearchNode(p + 1);
  }
  Search.PlyValue[p] = static_cast<int16_t>(-Search.PlyValue[p + 1]);
  RestoreLevel(p, move.FromRow, move.FromCol, move.ToRow, move.ToCol);
  // The search display may have been switched on while the reply was searched.
  if (DisplayOn()) Watcher->LevelChanged(p);
}

// The moves of an interior node: a stream that writes each move into MoveList(p) as it is
// tried (true), or the whole list made at once, as the search display needs it and as a
// list of more moves than it holds must be cut. MoveCount(p) is right either way.
bool PrepareMoves(int p) {
  if (!DisplayOn()) {
    const int side = Game.LevelSide[p];
    int count = 0;
    if (p == Search.DepthLimit) {
      CountLines(p, LeafBases[p]);
      count = side == WHITE ? LeafBases[p].total[WHITE] : CountMovesQuietly(p, side);
    } else {
      count = CountMovesQuietly(p, side);
    }
    if (count <= MAX_MOVES) {
      StartMoveStream(Streams[p], p);
      Game.MoveCount(p) = static_cast<int16_t>(count);
      return true;
    }
  }
  GenerateMoves(p);
  return false;
}

// Tries the moves of an interior node with the window the parent leaves it.
void SearchMoves(int p, bool streamed) {
  Search.PlyHi[p] = static_cast<int16_t>(-Search.PlyLo[p - 1]);
  Search.PlyLo[p] = static_cast<int16_t>(-Search.PlyHi[p - 1]);
  Search.PlyBest[p] = LOSS_SCORE;
  const int count = Game.MoveCount(p);
  if (count < 1) {
    Search.PlyValue[p] = LOSS_SCORE;
    return;
  }
  for (int m = 1; m <= count; ++m) {
    Search.MoveIndex[p] = static_cast<int16_t>(m);
    if (--Search.KeyPollCountdown < 0) {
      Search.KeyPollCountdown = 6;
      Watcher->PollKeys();
    }
    if (Game.StopSearch) return;
    if (streamed) {
      [[maybe_unused]] const bool made = NextStreamMove(Streams[p], Game.MoveList[p][m]);
      assert(made);  // the stream gives exactly MoveCount(p) moves
    }
    if (DisplayOn()) {
      SearchMakeMove(p, m);
      if (DisplayOn()) Watcher->WindowSet(p);
      SearchNode(p + 1);
      Search.PlyValue[p] = static_cast<int16_t>(-Search.PlyValue[p + 1]);
      SearchUndoMove(p, m);
    } else {
      TryMoveQuietly(p, m);
    }
    // A value found after the interruption is never recorded.
    if (Game.StopSearch) return;
    // Strictly better only: of equal values the first move tried stays best.
    if (Search.PlyValue[p] > Search.PlyBest[p]) {
      Search.PlyBest[p] = Search.PlyValue[p];
      RecordBest(p, m);
    }
    if (DisplayOn()) Watcher->MoveSearched(p);
    if (Search.PlyBest[p] >= Search.PlyHi[p]) break;
    if (Search.PlyBest[p] > Search.PlyLo[p]) Search.PlyLo[p] = Search.PlyBest[p];
  }
  // Fail-soft: after a cut-off the value may lie above the window.
  Search.PlyValue[p] = Search.PlyBest[p];
}

}  // namespace

void ResetSearchState() {
  Search = SearchState{};
  Streams = {};
  LeafBases = {};
  Watcher = nullptr;
}

void SearchNode(int p) {
  if (Game.StopSearch) return;
  if (p > Search.DepthLimit && !DisplayOn()) {
    // Nobody looks at a leaf's level when the search is not shown: the leaf is scored
    // where its position already stands, on the level of the move that led to it.
    Search.Ply = static_cast<int16_t>(p);
    ScoreLeaf(p, p - 1);
    Search.Ply = static_cast<int16_t>(p - 1);
    return;
  }
  Search.Ply = static_cast<int16_t>(p);
  CopyLevelDown(p);
  if (DisplayOn()) Watcher->LevelChanged(p);
  if (p > Search.DepthLimit) {
    ScoreLeaf(p, p);
  } else {
    const bool streamed = PrepareMoves(p);
    Game.Mobility[Game.LevelSide[p]] = Game.MoveCount(p);
    SearchMoves(p, streamed);
    LeafBases[p].valid = false;
  }
  Search.Ply = static_cast<int16_t>(p - 1);
  if (DisplayOn()) Watcher->LevelChanged(p - 1);
}

void SearchMakeMove(int p, int m) {
  const MoveRecord move = Game.MoveList[p][m];
  const int side = Game.LevelSide[p];
  // The legality test can only fail for a move that was not generated from this level;
  // it is made where its result is shown.
  if (DisplayOn()) {
    const bool ok = IsLegalMove(p, side, move.FromRow, move.FromCol, move.ToRow, move.ToCol);
    Watcher->MoveTried(p, m, ok);
    if (!ok) {
      if (DisplayOn()) Watcher->WaitForStep();
      return;
    }
  }
  MakeMove(p, side, move.FromRow, move.FromCol, move.ToRow, move.ToCol);
  if (DisplayOn()) {
    Watcher->LevelChanged(p);
    if (Game.SearchDisplayMode == 2) Watcher->WaitForStep();
  }
}

void SearchUndoMove(int p, int m) {
  const MoveRecord move = Game.MoveList[p][m];
  if (DisplayOn()) Watcher->MoveTakenBack(p);
  RestoreLevel(p, move.FromRow, move.FromCol, move.ToRow, move.ToCol);
  if (DisplayOn()) Watcher->LevelChanged(p);
}

void RecordBest(int p, int m) {
  if (m >= 1) {
    const MoveRecord& move = Game.MoveList[p][m];
    Search.BestLine[p] = {move.FromRow, move.FromCol, move.ToRow, move.ToCol};
    if (p != 1) return;
    if (!RootResultUsable()) return;
    Game.ChosenMove = move;
    Game.ChosenMoveScore = Search.PlyBest[1];
  }
  Watcher->BestMoveChanged(p, m);
}

namespace {

bool HoldsKingOfBlack(const Position& board) {
  for (int r = 1; r <= Game.Rows; ++r) {
    for (int c = 1; c <= Game.Cols; ++c) {
      if (board[r][c] == BLACK_KING) return true;
    }
  }
  return false;
}

}  // namespace

void SearchBestMove(SearchObserver& observer) {
  Watcher = &observer;
  Search.LeavesOnOwnLevel = HoldsKingOfBlack(Game.BoardStack[0]);
  Search.SearchLevel = std::min<int16_t>(Game.Level, MAX_SEARCH_LEVEL);
  Search.LastDepth = static_cast<int16_t>(Search.SearchLevel + 1);
  RecordBest(1, 0);
  Search.EvalCount = 0;
  Search.KeyPollCountdown = 0;
  observer.SearchStarted();
  for (Search.DepthLimit = 1; Search.DepthLimit <= Search.LastDepth; ++Search.DepthLimit) {
    for (int p = 0; p <= 10; ++p) {
      Search.PlyLo[p] = LOSS_SCORE;
      Search.PlyHi[p] = WIN_SCORE;
    }
    Search.Ply = 0;
    SearchNode(1);
    if (std::abs(Search.PlyBest[1]) == WIN_SCORE) break;
  }
  observer.SearchFinished();
  Watcher = nullptr;
}

}  // namespace velmoran
