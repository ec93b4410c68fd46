/*
 * Picks a move by iterative deepening: a negamax search with alpha-beta bounds, walked as a loop
 * over explicit steps instead of by recursion. SearchBestMove repeats the walk with a growing
 * depth limit; each node lists its moves, tries them in order and leaves a value that the ply
 * above negates. What a ply needs between steps lives in the shared Game and Search records,
 * indexed by ply. A stop is a flag in Game, and the walk then unwinds through the usual undo
 * steps.
 */
#include "twin/literal_search.h"

#include <cstdlib>
#include <string>

#include "dialogs/game_dialogs.h"
#include "dialogs/prompts.h"
#include "display/board_display.h"
#include "display/side_messages.h"
#include "platform/speaker.h"
#include "platform/system.h"
#include "player/search_monitor.h"
#include "player/search_state.h"
#include "shell/game_state.h"
#include "twin/literal_rules.h"

namespace velmoran::twin {
namespace {

// Where the walk over the tree stands at ply p.
enum class Step { EnterNode, NextMove, AfterReply, LeaveNode };

void ScoreLeaf(int p) {
  const int side = Game.LevelSide[p];
  // GenerateMoves lists for the side in LevelSide, so the side is switched while the opponent's
  // moves are counted, then put back for the evaluation. The opponent's list replaces this ply's
  // own, which a leaf can spare because it plays no moves.
  Game.LevelSide[p] = static_cast<int16_t>(3 - side);
  GenerateMoves(p);
  Game.Mobility[3 - side] = Game.MoveCount(p);
  Game.LevelSide[p] = static_cast<int16_t>(side);
  Search.PlyValue[p] = static_cast<int16_t>(EvaluateLeaf(p));
  Search.EvalCount += 1;
  WriteEvalCount();
}

// Steps 1 to 5 of a node at ply p; the next step to take.
Step EnterNode(int p) {
  Search.Ply = static_cast<int16_t>(p);
  CopyLevelDown(p);
  if (Game.SearchDisplayMode > 0) ShowLevelBoard(p);
  GenerateMoves(p);
  Game.Mobility[Game.LevelSide[p]] = Game.MoveCount(p);
  // With DepthLimit 2, plies 1 and 2 try moves and ply 3 is scored.
  if (p > Search.DepthLimit) {
    ScoreLeaf(p);
    return Step::LeaveNode;
  }
  // The parent's window, negated and swapped. If ply 1 has PlyLo 50, ply 2 gets PlyHi -50; a reply
  // worth -40 then ends ply 2, since it holds ply 1 to 40.
  Search.PlyHi[p] = static_cast<int16_t>(-Search.PlyLo[p - 1]);
  Search.PlyLo[p] = static_cast<int16_t>(-Search.PlyHi[p - 1]);
  // Set before the test for no moves, because SearchBestMove reads PlyBest[1] even then.
  Search.PlyBest[p] = -32767;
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
  // The countdown starts at 0, so keys are polled on the first move and on every seventh after it.
  Search.KeyPollCountdown -= 1;
  if (Search.KeyPollCountdown < 0) {
    Search.KeyPollCountdown = 6;
    PollSearchKeys();
  }
  if (Game.StopSearch) return Step::LeaveNode;
  SearchMakeMove(p, m);
  if (Game.SearchDisplayMode > 0) ShowBounds(p);
  return Step::EnterNode;
}

// Step 6, items 6 to 12, once the reply to move MoveIndex(p) has been searched.
Step AfterReply(int p) {
  const int m = Search.MoveIndex[p];
  Search.PlyValue[p] = static_cast<int16_t>(-Search.PlyValue[p + 1]);
  // Undone before the stop test, so a stopped search also takes back the move at each ply it
  // unwinds. The value above may be stale then and goes unused.
  SearchUndoMove(p, m);
  if (Game.StopSearch) return Step::LeaveNode;
  // Strictly greater: of equal moves the first tried stays, and one worth -32767 is never
  // recorded.
  if (Search.PlyValue[p] > Search.PlyBest[p]) {
    Search.PlyBest[p] = Search.PlyValue[p];
    RecordBest(p, m);
  }
  if (Game.SearchDisplayMode > 0) ShowNodeStatus(p);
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
        if (Game.SearchDisplayMode > 0) ShowLevelBoard(p - 1);
        if (p == 1) return;
        p -= 1;
        step = Step::AfterReply;
        break;
    }
  }
}

void Sound(double hz, double ticks) {
  if (Game.SoundOn == 0) return;
  sys::Tone(hz, ticks);
  sys::Tone(0, 0.1);
}

}  // namespace

void SearchMakeMove(int p, int m) {
  const MoveRecord move = Game.MoveList[p][m];
  const int side = Game.LevelSide[p];
  const bool ok = IsLegalMove(p, side, move.FromRow, move.FromCol, move.ToRow, move.ToCol);
  if (Game.SearchDisplayMode > 0) ShowTriedMove(p, m, ok);
  if (!ok) {
    if (Game.SearchDisplayMode > 0) WaitAnyKey();
    return;
  }
  MakeMove(p, side, move.FromRow, move.FromCol, move.ToRow, move.ToCol);
  if (Game.SearchDisplayMode > 0) {
    ShowLevelBoard(p);
    if (Game.SearchDisplayMode == 2) WaitAnyKey();
  }
}

void SearchUndoMove(int p, int m) {
  const MoveRecord move = Game.MoveList[p][m];
  if (Game.SearchDisplayMode > 0) DimMonitorLine(p);
  RestoreLevel(1, p, move.FromRow, move.FromCol, move.ToRow, move.ToCol);
}

void RecordBest(int p, int m) {
  if (m >= 1) {
    const MoveRecord move = Game.MoveList[p][m];
    Search.BestLine[p] = {move.FromRow, move.FromCol, move.ToRow, move.ToCol};
    // At depth 1 only a move worth 32767 is chosen; any other choice waits for depth 2.
    const bool usable = Search.DepthLimit != 1 || std::abs(Search.PlyBest[1]) == 32767;
    if (p == 1 && usable) {
      Game.ChosenMove = move;
      Game.ChosenMoveScore = Search.PlyBest[1];
    }
  }
  ShowBestLine(p, m);
}

void PollSearchKeys() {
  if (Game.QuitRequested != 0) {
    Game.StopReason = 3;
    Game.StopSearch = -1;
    return;
  }
  const std::string key = sys::InKey();
  if (key == "\x1b") {
    Game.StopReason = 1;
    // Escape stops the search whatever the answer; Y only turns reason 1 into 5.
    if (Game.ChosenMove.Valid > 0) {
      const int other = 3 - Game.SideToMove;
      ShowSideMessage(other, "ACCEPT CURRENT BEST MOVE (Y/N)? ", 1);
      Sound(1900, 1);
      sys::WaitMusicEnd();
      std::string answer;
      AskYesNo(answer);
      if (answer == "Y") Game.StopReason = 5;
      ShowSideMessage(other, "", 1);
    }
    Sound(1666, 0.5);
    sys::WaitMusicEnd();
    Game.StopSearch = -1;
  } else if (key == "!") {
    std::string answer;
    AskAbortGame(answer);
    // Unlike Escape, this key stops the search only on Y.
    if (answer == "Y") {
      if (Game.SoundOn != 0) sys::PlayTune("MBMLT255L64O3G#GF#FEDC");
      sys::WaitMusicEnd();
      Game.StopReason = 2;
      Game.StopSearch = -1;
    }
  }
}

void SearchBestMove() {
  Search.SearchLevel = Game.Level;
  Search.LastDepth = static_cast<int16_t>(Search.SearchLevel + 1);
  RecordBest(1, 0);
  Search.EvalCount = 0;
  Search.KeyPollCountdown = 0;
  sys::FlushKeys();
  // Level 2 runs limits 1, 2 and 3. StopSearch is not cleared here, so it must be zero on entry;
  // once set, a further pass returns at ply 1.
  for (Search.DepthLimit = 1; Search.DepthLimit <= Search.LastDepth; ++Search.DepthLimit) {
    // Ply 0 is no node: its full window is what EnterNode turns into ply 1's.
    for (int p = 0; p <= 10; ++p) {
      Search.PlyLo[p] = -32767;
      Search.PlyHi[p] = 32767;
    }
    Search.Ply = 0;
    SearchTree();
    if (std::abs(Search.PlyBest[1]) == 32767) break;
  }
}

}  // namespace velmoran::twin
