#include "search/search_machine.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "rules/fast_board.h"
#include "search/leaf_base_build.h"
#include "search/machine_state.h"
#include "search/move_stream.h"

namespace velmoran {

struct SearchMachine::State : search_parts::MachineState {};

namespace search_parts {

void MachineState::ShownLeaf(int q) {
  progress.ply = q;
  observer->PlyChanged(progress, q, Cells());
  Refresh();
  progress.value[q] = static_cast<int16_t>(ScoreLeaf(progress.side[q]));
  if (showing) {
    observer->LeafEvaluated(progress);
    Refresh();
  }
  progress.ply = q - 1;
  if (showing) {
    observer->PlyChanged(progress, q - 1, Cells());
    Refresh();
  }
}

// The moves of an interior node, one at a time; the reply is a node of its own, or a
// leaf scored on the board when the moves are shown or cannot take the fast way.
void MachineState::TryMoves(int p, int count) {
  SearchProgress& pr = progress;
  MoveStream& s = streams[p];
  const int side = pr.side[p];
  const int moves = std::min(count, kMostMoves);
  const bool leaves = p == pr.depth_limit;
  for (int m = 1; m <= moves; ++m) {
    pr.move_index[p] = static_cast<int16_t>(m);
    if (--poll_countdown < 0) {
      poll_countdown = kPollEvery - 1;
      Poll();
    }
    if (stopped) return;
    // The move goes straight into its place in the progress: read back field by field, as
    // it was written, and never as a whole record the processor would wait for.
    MoveRecord& move = pr.tried[p];
    if (!TakeMove(s, m, count, move)) move = MoveRecord{};
    if (showing) {
      observer->MoveTried(pr, p, m, true);
      Refresh();
      AfterMove(side, move, p);
      if (showing) {
        observer->PlyChanged(pr, p, Cells());
        Refresh();
        if (display_mode == 2) {
          observer->WaitForStep();
          Refresh();
        }
      }
      if (showing) {
        observer->WindowSet(pr, p);
        Refresh();
      }
    } else {
      AfterMove(side, move, p);
    }
    if (leaves) {
      if (showing) {
        ShownLeaf(p + 1);
      } else {
        pr.value[p + 1] = static_cast<int16_t>(ScoreLeaf(pr.side[p + 1]));
      }
    } else {
      SearchNode(p + 1);
    }
    pr.value[p] = static_cast<int16_t>(-pr.value[p + 1]);
    if (showing) {
      observer->MoveTakenBack(pr, p);
      Refresh();
    }
    fast_board::UndoMove(board, undo[p]);
    if (showing) {
      observer->PlyChanged(pr, p, Cells());
      Refresh();
    }
    if (stopped) return;
    // Strictly better only: of equal values the first move tried stays best.
    if (pr.value[p] > pr.best[p]) {
      pr.best[p] = pr.value[p];
      RecordBest(p, move, m);
    }
    if (showing) {
      observer->MoveSearched(pr, p);
      Refresh();
    }
    if (pr.best[p] >= pr.hi[p]) break;
    if (pr.best[p] > pr.lo[p]) pr.lo[p] = pr.best[p];
  }
  // Fail-soft: after a cut-off the value may lie above the window.
  pr.value[p] = pr.best[p];
}

// The moves of the side to move, from the move-count tables; the node whose replies are
// nodes of leaves takes them from the line counts it keeps for those replies.
int MachineState::CountNodeMoves(int p, int side) {
  if (p + 1 != progress.depth_limit) return CountSide(side);
  // A node shown step by step keeps no counts: its replies count their own lines.
  parent_lines_ply = showing ? -1 : p;
  if (showing) return CountSide(side);
  CountAllLines(parent_lines);
  return side == WHITE || side == BLACK ? parent_lines.total[side] : 0;
}

void MachineState::SearchNode(int p) {
  if (stopped) return;
  SearchProgress& pr = progress;
  pr.ply = p;
  if (showing) {
    observer->PlyChanged(pr, p, Cells());
    Refresh();
  }
  const int side = pr.side[p];
  const bool leaves = p == pr.depth_limit;
  const bool fast = leaves && !showing && !recount_kings && KingOnBoard(board, rules) &&
                    (side == WHITE || side == BLACK);
  if (!fast || !(side == WHITE ? WhiteLeafNode(p) : BlackLeafNode(p))) {
    // The stream of a node of leaves with too many moves is started already.
    if (!fast) StartStream(streams[p], side, rules, shuffle_plan, random);
    const int count = CountNodeMoves(p, side);
    const int listed = std::min(count, kMostMoves);
    pr.move_count[p] = static_cast<int16_t>(listed);
    SetMobility(side, listed);
    pr.hi[p] = static_cast<int16_t>(-pr.lo[p - 1]);
    pr.lo[p] = static_cast<int16_t>(-pr.hi[p - 1]);
    pr.best[p] = LOSS_SCORE;
    if (listed < 1) {
      pr.value[p] = LOSS_SCORE;
    } else {
      TryMoves(p, count);
    }
  }
  pr.ply = p - 1;
  if (showing) {
    observer->PlyChanged(pr, p - 1, Cells());
    Refresh();
  }
}

void MachineState::SearchAll() {
  SearchProgress& pr = progress;
  observer->BestMoveChanged(pr, 1, 0);
  pr.eval_count = 0;
  pr.evaluations = 0;
  poll_countdown = 0;
  observer->SearchStarted();
  Refresh();
  for (pr.depth_limit = 1; pr.depth_limit <= pr.last_depth; ++pr.depth_limit) {
    for (int p = 0; p <= 10; ++p) {
      pr.lo[p] = LOSS_SCORE;
      pr.hi[p] = WIN_SCORE;
    }
    pr.ply = 0;
    SearchNode(1);
    if (std::abs(pr.best[1]) == WIN_SCORE) break;
  }
}

}  // namespace search_parts

SearchMachine::SearchMachine() : state_(std::make_unique<State>()) {}
SearchMachine::~SearchMachine() = default;

SearchOutcome SearchMachine::Run(const SearchSetup& setup, SearchObserver& observer) {
  State& s = *state_;
  s.rules = fast_board::MakeRules(setup.rows, setup.cols, setup.throne_row, setup.throne_col,
                                  setup.king_assists);
  s.shuffle_plan = search_parts::MakeShufflePlan(setup.rows, setup.cols);
  s.fixed = setup.board;
  s.board = fast_board::FromPosition(setup.board, s.rules);
  int kings = 0;
  bool king_of_black = false;
  for (int r = 1; r <= setup.rows; ++r) {
    kings += std::popcount(static_cast<unsigned>(s.board.king_row[r]));
    king_of_black = king_of_black || (s.board.king_row[r] & s.board.side_row[BLACK][r]) != 0;
  }
  // A loaded game may hold a king of BLACK: every position's header then names the king
  // its recount finds last, as a working level's does.
  s.recount_kings = king_of_black || kings > 1;
  s.random = setup.random;
  s.mobility = setup.mobility;
  s.observer = &observer;
  s.stopped = false;
  s.leaf_draws = 8 * (static_cast<uint64_t>(setup.rows) + static_cast<uint64_t>(setup.cols));
  s.SetLineTables();
  s.parent_lines_ply = -1;

  SearchProgress& pr = s.progress;
  pr = SearchProgress{};
  pr.search_level = std::min(setup.level, MAX_SEARCH_LEVEL);
  pr.last_depth = pr.search_level + 1;
  pr.side[0] = static_cast<int16_t>(setup.side);
  pr.side[1] = static_cast<int16_t>(setup.side);
  for (int p = 2; p < PLIES; ++p) pr.side[p] = static_cast<int16_t>(Opponent(pr.side[p - 1]));
  s.SearchAll();
  observer.SearchFinished(pr);

  SearchOutcome out;
  out.chosen = pr.chosen;
  out.score = pr.chosen_score;
  out.root_best = pr.best[1];
  out.depth_limit = static_cast<int16_t>(pr.depth_limit);
  out.search_level = static_cast<int16_t>(pr.search_level);
  out.last_depth = static_cast<int16_t>(pr.last_depth);
  out.eval_count = pr.eval_count;
  out.evaluations = pr.evaluations;
  out.best_line = pr.best_line;
  out.mobility = s.mobility;
  out.random = s.random;
  out.stopped = s.stopped;
  return out;
}

Position SearchMachine::CurrentBoard() const {
  return fast_board::ToPosition(state_->board, state_->fixed, state_->rules);
}

const SearchProgress& SearchMachine::Progress() const {
  return state_->progress;
}

}  // namespace velmoran
