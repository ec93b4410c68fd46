#pragma once
// What the search machine works on: the rules, its board with the undo records, the
// per-ply state and move streams, its random source, the leaves' shared counts, and the
// observer it reports to. The bookkeeping around a move lives here; the tree, the nodes of
// leaves and the leaves' scoring are defined beside it, each in a header of its own.
#include <algorithm>
#include <array>
#include <cstdint>

#include "core/board.h"
#include "core/random_source.h"
#include "rules/fast_board.h"
#include "search/evaluation.h"
#include "search/leaf_base.h"
#include "search/line_tables.h"
#include "search/move_stream.h"
#include "search/search_observer.h"

namespace velmoran::search_parts {

using fast_board::Undo;

inline constexpr int kMostMoves = MAX_MOVES;
// The key poll comes at the first move tried and then at every seventh, a node of leaves
// counting as one move.
inline constexpr int kPollEvery = 7;

struct MachineState {
  Rules rules;
  ShufflePlan shuffle_plan;
  Board board;
  Position fixed{};  // the root's cells, for the squares no piece enters
  RandomSource random;
  SearchProgress progress;
  std::array<int16_t, 3> mobility{};
  std::array<MoveStream, PLIES> streams{};
  std::array<Undo, PLIES> undo{};
  LeafBase leaf_base;
  // The line counts of the node whose replies are nodes of leaves (on ply
  // parent_lines_ply; -1: none), which each of those nodes takes with its move's lines.
  LeafBase parent_lines;
  int parent_lines_ply = -1;
  SearchObserver* observer = nullptr;
  bool showing = false;
  int display_mode = 0;
  bool stopped = false;
  bool recount_kings = false;  // a king of BLACK, or more than one king, on the board
  int poll_countdown = 0;
  uint64_t leaf_draws = 0;  // the draws of the two move generations a leaf stands for
  // The move-count tables, and for each side the table of each row and column (BLACK's
  // on the throne's lines leave out the stops on the throne).
  const uint8_t* tables = line_tables::Base();
  int32_t row_table[3][16] = {};
  int32_t col_table[3][16] = {};
  // Each row's and column's joint table (both sides' counts in one entry).
  const uint16_t* row_joint[16] = {};
  const uint16_t* col_joint[16] = {};

  // A line's joint index, from the board's digits of each side's pieces.
  static int JointDigits(const std::array<fast_board::Lines, 3>& side_digits, int i) {
    return side_digits[WHITE][i] * line_tables::JointDigit(WHITE) +
           side_digits[BLACK][i] * line_tables::JointDigit(BLACK);
  }
  int RowLineMoves(int side, int r, int index) const { return tables[row_table[side][r] + index]; }
  int ColLineMoves(int side, int c, int index) const { return tables[col_table[side][c] + index]; }
  int RowMovesOf(int side, int r) const {
    return RowLineMoves(side, r, board.occupied_row_digits[r] + board.side_row_digits[side][r]);
  }
  int ColMovesOf(int side, int c) const {
    return ColLineMoves(side, c, board.occupied_col_digits[c] + board.side_col_digits[side][c]);
  }

  // --- bookkeeping ---------------------------------------------------------------

  void Poll() {
    if (observer->PollKeys(progress)) stopped = true;
    Refresh();
  }

  void Refresh() {
    display_mode = observer->DisplayMode();
    showing = display_mode > 0;
  }

  Position Cells() const { return fast_board::ToPosition(board, fixed, rules); }

  void SetMobility(int side, int count) {
    if (side >= 0 && side <= 2) mobility[side] = static_cast<int16_t>(count);
  }

  bool RootResultUsable() const {
    return progress.depth_limit != 1 || progress.best[1] == WIN_SCORE ||
           progress.best[1] == LOSS_SCORE;
  }

  void RecordBest(int p, const MoveRecord& move, int m) {
    progress.best_line[p] = {move.FromRow, move.FromCol, move.ToRow, move.ToCol};
    if (p != 1) return;
    if (RootResultUsable()) {
      progress.chosen = move;
      progress.chosen_score = progress.best[1];
    }
    observer->BestMoveChanged(progress, 1, m);
    Refresh();
  }

  void AfterMove(int side, const MoveRecord& m, int p) {
    fast_board::MakeMove(board, rules, side, m.FromRow, m.FromCol, m.ToRow, m.ToCol, undo[p]);
    if (recount_kings) fast_board::RecountKing(board, rules);
  }

  // Both sides' moves along every line, from the move-count tables (BLACK's on the
  // throne's lines without the stops on the throne): the two counts in one pass.
  void CountBothSides(int& white, int& black) const {
    int w = 0, k = 0;
    for (int r = 1; r <= rules.rows; ++r) {
      const int occupied = board.occupied_row_digits[r];
      w += tables[row_table[WHITE][r] + occupied + board.side_row_digits[WHITE][r]];
      k += tables[row_table[BLACK][r] + occupied + board.side_row_digits[BLACK][r]];
    }
    for (int c = 1; c <= rules.cols; ++c) {
      const int occupied = board.occupied_col_digits[c];
      w += tables[col_table[WHITE][c] + occupied + board.side_col_digits[WHITE][c]];
      k += tables[col_table[BLACK][c] + occupied + board.side_col_digits[BLACK][c]];
    }
    white = w;
    black = k;
  }

  // One side's moves the same way; none for no side.
  int CountSide(int side) const {
    if (side != WHITE && side != BLACK) return 0;
    int n = 0;
    for (int r = 1; r <= rules.rows; ++r) n += RowMovesOf(side, r);
    for (int c = 1; c <= rules.cols; ++c) n += ColMovesOf(side, c);
    return n;
  }

  // Both sides' counts and the score of the position on the board, from the view of the
  // side to move there.
  int ScoreLeaf(int side) {
    int white = 0, black = 0;
    CountBothSides(white, black);
    white = std::min(white, kMostMoves);
    black = std::min(black, kMostMoves);
    mobility[WHITE] = static_cast<int16_t>(white);
    mobility[BLACK] = static_cast<int16_t>(black);
    random.Skip(leaf_draws);
    ++progress.eval_count;
    ++progress.evaluations;
    return EvaluateLeaf(board, rules, side, white, black);
  }

  // The move after `m` of a list cut at 288 moves: the 288th slot holds the last move.
  bool TakeMove(MoveStream& s, int m, int count, MoveRecord& move) {
    if (count > kMostMoves && m == kMostMoves) {
      MoveRecord last{};
      while (NextMove(s, board, rules, last)) move = last;
      return true;
    }
    return NextMove(s, board, rules, move);
  }

  // --- the tree ------------------------------------------------------------------

  void SearchNode(int p);
  template <int S>
  bool LeafNode(int p);
  bool WhiteLeafNode(int p);
  bool BlackLeafNode(int p);
  void TryMoves(int p, int count);
  int CountNodeMoves(int p, int side);
  void ShownLeaf(int q);
  template <int S>
  void ComputeLeafBase(int p);
  // Each side's moves along every line of the board, and along a row or a column anew
  // (the totals follow).
  void CountAllLines(LeafBase& lb) const;
  void CountRow(LeafBase& lb, int r) const;
  void CountCol(LeafBase& lb, int c) const;
  static void CopyLineCounts(const LeafBase& from, LeafBase& to);
  template <int S>
  void FastLeafMoves(int p);
  template <int S>
  int CaptureLeaf(int r, int c, int tr, int tc, int cr, int cc, int& white_moves, int& black_moves);
  template <int S>
  int BoardLeaf(int p, int fr, int fc, int tr, int tc, int& white_moves, int& black_moves);
  template <int S, bool Vertical>
  void LaneLeaves(const struct LaneNode& ln, int r, int c, uint32_t lines, int from_white,
                  int from_black, int from_closeness, int best, int16_t* values, int16_t* whites,
                  int16_t* blacks, uint32_t& capturing, uint32_t& beats);
  template <int S, bool Vertical>
  int FastLeaf(int fr, int fc, int tr, int tc, int from_delta_white, int from_delta_black,
               int from_closeness, bool watched, int& white_moves, int& black_moves);

  void SearchAll();

  template <bool Vertical>
  void KingLaneLeaves(int r, int c, uint32_t lines, int from_white, int from_black, int best,
                      int16_t* values, int16_t* whites, int16_t* blacks, uint32_t& capturing,
                      uint32_t& beats);
  template <int S>
  bool EdgeKingLeafNode(int p);
  template <int S>
  void EdgeKingLeafMoves(int p);

  // The tables of the board's lines, for the search from the position on the board.
  void SetLineTables() {
    SetJointTables();
    for (int side = 0; side <= 2; ++side) {
      for (int i = 0; i < 16; ++i) row_table[side][i] = col_table[side][i] = 0;
    }
    if (!rules.throne_on_board) return;
    row_table[BLACK][rules.throne_row] =
        line_tables::ThroneLineOffset(rules.cols, rules.throne_col);
    col_table[BLACK][rules.throne_col] =
        line_tables::ThroneLineOffset(rules.rows, rules.throne_row);
  }

  // A line's fixed squares are those past its end and the occupied ones that hold no
  // piece (BLOCKED squares): no move enters them, no capture empties them.
  void SetJointTables() {
    const auto fixed = [](uint32_t occupied, uint32_t white, uint32_t black, uint32_t past_end) {
      return ((occupied & ~(white | black)) >> 1 | past_end) & 511u;
    };
    for (int i = 0; i < 16; ++i) {
      const bool row_on_board = i >= 1 && i <= rules.rows;
      const bool col_on_board = i >= 1 && i <= rules.cols;
      const uint32_t row_fixed = row_on_board
                                     ? fixed(board.occupied_row[i], board.side_row[WHITE][i],
                                             board.side_row[BLACK][i], rules.past_row_end)
                                     : 0u;
      const uint32_t col_fixed = col_on_board
                                     ? fixed(board.occupied_col[i], board.side_col[WHITE][i],
                                             board.side_col[BLACK][i], rules.past_col_end)
                                     : 0u;
      const bool throne_row = rules.throne_on_board && row_on_board && i == rules.throne_row;
      const bool throne_col = rules.throne_on_board && col_on_board && i == rules.throne_col;
      row_joint[i] = line_tables::JointTable(row_fixed, throne_row ? rules.throne_col : 0);
      col_joint[i] = line_tables::JointTable(col_fixed, throne_col ? rules.throne_row : 0);
    }
  }
};

}  // namespace velmoran::search_parts
