#include "player/search_machine.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "player/search_board.h"
#include "rules/line_moves.h"

namespace velmoran {
namespace {

using search_board::Bit;
using search_board::Board;
using search_board::Reach;
using search_board::Rules;
using search_board::Undo;
using search_board::Walled;

constexpr int kMostMoves = MAX_MOVES;
// The key poll comes at the first move tried and then at every seventh.
constexpr int kPollEvery = 7;

int OtherSide(int side) {
  return 3 - side;
}

// 3^(i - 1) for square i of a line: the digit of the square in the move-count table.
constexpr std::array<uint16_t, 11> kPow3 = {0, 1, 3, 9, 27, 81, 243, 729, 2187, 6561, 19683};

// The moves of one node in exactly the order the move list would hold them, after the
// same four shuffles of the random source: rows in the shuffled row order, the row's
// pieces in the shuffled column order, a piece's vertical moves (shuffled target rows)
// before its horizontal ones (shuffled target columns).
struct MoveStream {
  int side = 0;
  int16_t row_order[10] = {};
  int16_t col_order[10] = {};
  int16_t target_row_order[10] = {};
  int16_t target_col_order[10] = {};
  // Where each line stands in the shuffled orders: bit k - 1 for position k.
  uint16_t col_position[10] = {};
  uint16_t target_row_position[10] = {};
  uint16_t target_col_position[10] = {};
  int row_index = 0;
  uint32_t pieces_left = 0;
  int from_row = 0;
  int from_col = 0;
  uint32_t vertical_left = 0;
  uint32_t horizontal_left = 0;
};

// An order of up to nine lines held in one word, line i's place in bits 4i..4i + 3.
constexpr uint64_t IdentityOrder(int n) {
  uint64_t word = 0;
  for (int i = 1; i <= n; ++i) word |= static_cast<uint64_t>(i) << (4 * i);
  return word;
}

inline uint64_t SwapPlaces(uint64_t word, int a, int b) {
  const uint64_t t = ((word >> (4 * a)) ^ (word >> (4 * b))) & 15u;
  return word ^ (t << (4 * a)) ^ (t << (4 * b));
}

void Unpack(uint64_t word, int n, int16_t* order) {
  for (int i = 1; i <= n; ++i) order[i] = static_cast<int16_t>((word >> (4 * i)) & 15u);
}

// The four shuffles of a move generation (rows, columns, target rows, target columns),
// each order(i) = i and then n swaps of two draws each, in that order of draws. The draws
// are taken at once, and the four chains of swaps run side by side in registers.
void ShuffleOrders(RandomSource& random, int rows, int cols, MoveStream& s) {
  const uint64_t first = random.DrawsMade() + 1;
  int draws[4][18];
  const int n[4] = {rows, cols, rows, cols};
  uint64_t at = first;
  for (int k = 0; k < 4; ++k) {
    for (int d = 0; d < 2 * n[k]; ++d) draws[k][d] = random.RandomIntAt(at + d, n[k]);
    at += 2 * n[k];
  }
  random.Skip(at - first);
  uint64_t word[4] = {IdentityOrder(rows), IdentityOrder(cols), IdentityOrder(rows),
                      IdentityOrder(cols)};
  const int most = std::max(rows, cols);
  for (int i = 0; i < most; ++i) {
    for (int k = 0; k < 4; ++k) {
      if (i < n[k]) word[k] = SwapPlaces(word[k], draws[k][2 * i], draws[k][2 * i + 1]);
    }
  }
  Unpack(word[0], rows, s.row_order);
  Unpack(word[1], cols, s.col_order);
  Unpack(word[2], rows, s.target_row_order);
  Unpack(word[3], cols, s.target_col_order);
}

void SetPositions(const int16_t* order, int n, uint16_t* position) {
  for (int k = 1; k <= n; ++k) position[order[k]] = static_cast<uint16_t>(1u << (k - 1));
}

// The lines of `lines` (bit i for line i) as positions in an order.
inline uint32_t OrderPositions(uint32_t lines, const uint16_t* position) {
  uint32_t positions = 0;
  for (; lines != 0; lines &= lines - 1) positions |= position[std::countr_zero(lines)];
  return positions;
}

void StartStream(MoveStream& s, int side, const Rules& rules, RandomSource& random) {
  s.side = side;
  ShuffleOrders(random, rules.rows, rules.cols, s);
  SetPositions(s.col_order, rules.cols, s.col_position);
  SetPositions(s.target_row_order, rules.rows, s.target_row_position);
  SetPositions(s.target_col_order, rules.cols, s.target_col_position);
  s.pieces_left = 0;
  s.vertical_left = 0;
  s.horizontal_left = 0;
  // A side without pieces (no side at all) has nothing to walk.
  s.row_index = side == WHITE || side == BLACK ? 0 : rules.rows;
}

// The targets of the piece on (r, c), as positions in the target orders.
inline void PieceTargets(const MoveStream& s, const Board& b, const Rules& rules, int r, int c,
                         uint32_t& vertical, uint32_t& horizontal) {
  uint32_t v = Reach(Walled(b.occupied_col[c], rules.rows), r);
  uint32_t h = Reach(Walled(b.occupied_row[r], rules.cols), c);
  if (s.side == BLACK && rules.throne_on_board) {
    if (c == rules.throne_col) v &= ~Bit(rules.throne_row);
    if (r == rules.throne_row) h &= ~Bit(rules.throne_col);
  }
  vertical = OrderPositions(v, s.target_row_position);
  horizontal = OrderPositions(h, s.target_col_position);
}

bool NextPiece(MoveStream& s, const Board& b, const Rules& rules) {
  while (s.pieces_left == 0) {
    if (++s.row_index > rules.rows) return false;
    s.pieces_left = OrderPositions(b.side_row[s.side][s.row_order[s.row_index]], s.col_position);
  }
  const int r = s.row_order[s.row_index];
  const int c = s.col_order[std::countr_zero(s.pieces_left) + 1];
  s.pieces_left &= s.pieces_left - 1;
  s.from_row = r;
  s.from_col = c;
  PieceTargets(s, b, rules, r, c, s.vertical_left, s.horizontal_left);
  return true;
}

bool NextMove(MoveStream& s, const Board& b, const Rules& rules, MoveRecord& move) {
  for (;;) {
    if (s.vertical_left != 0) {
      const int k = std::countr_zero(s.vertical_left) + 1;
      s.vertical_left &= s.vertical_left - 1;
      move = MoveRecord{1, static_cast<int16_t>(s.from_row), static_cast<int16_t>(s.from_col),
                        s.target_row_order[k], static_cast<int16_t>(s.from_col)};
      return true;
    }
    if (s.horizontal_left != 0) {
      const int k = std::countr_zero(s.horizontal_left) + 1;
      s.horizontal_left &= s.horizontal_left - 1;
      move = MoveRecord{1, static_cast<int16_t>(s.from_row), static_cast<int16_t>(s.from_col),
                        static_cast<int16_t>(s.from_row), s.target_col_order[k]};
      return true;
    }
    if (!NextPiece(s, b, rules)) return false;
  }
}

// One line of a leaf's parent: its squares in the digits of the move-count table, and the
// moves each side has along it.
struct LineBase {
  uint16_t occupied = 0;  // with the squares past the line's end
  uint16_t own[3] = {};
  int8_t moves[3] = {};
};

// What every leaf below one node shares: its lines, both sides' totals, and the parts of
// the evaluation a man's move without a capture leaves alone or changes by one term.
struct LeafBase {
  LineBase row[10];
  LineBase col[10];
  int total[3] = {};  // along all lines, BLACK's before the throne is taken off
  int throne = 0;     // BLACK pieces reaching the empty throne
  int closeness = 0;
  int king_row = 0;
  int king_col = 0;
  uint32_t king_row_pieces = 0;
  uint32_t king_col_pieces = 0;
};

inline int LineMovesOf(uint32_t occupied_digits, uint32_t own_digits) {
  return kLineMoves[occupied_digits + own_digits];
}

}  // namespace

struct SearchMachine::State {
  Rules rules;
  Board board;
  Position fixed{};  // the root's cells, for the squares no piece enters
  RandomSource random;
  SearchProgress progress;
  std::array<int16_t, 3> mobility{};
  std::array<MoveStream, PLIES> streams{};
  std::array<Undo, PLIES> undo{};
  LeafBase leaf_base;
  SearchObserver* observer = nullptr;
  bool showing = false;
  int display_mode = 0;
  bool stopped = false;
  bool recount_kings = false;  // a king of BLACK, or more than one king, on the board
  int poll_countdown = 0;
  uint64_t leaf_draws = 0;  // the draws of the two move generations a leaf stands for

  // --- bookkeeping ---------------------------------------------------------------

  void Poll() {
    if (observer->PollKeys(progress)) stopped = true;
    Refresh();
  }

  void Refresh() {
    display_mode = observer->DisplayMode();
    showing = display_mode > 0;
  }

  Position Cells() const { return search_board::ToPosition(board, fixed, rules); }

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
    search_board::MakeMove(board, rules, side, m.FromRow, m.FromCol, m.ToRow, m.ToCol, undo[p]);
    if (recount_kings) search_board::RecountKing(board, rules);
  }

  // Both sides' counts and the score of the position on the board, from the view of the
  // side to move there.
  int ScoreLeaf(int side) {
    const int white = std::min(search_board::CountMoves(board, rules, WHITE), kMostMoves);
    const int black = std::min(search_board::CountMoves(board, rules, BLACK), kMostMoves);
    mobility[WHITE] = static_cast<int16_t>(white);
    mobility[BLACK] = static_cast<int16_t>(black);
    random.Skip(leaf_draws);
    ++progress.eval_count;
    return search_board::EvaluateLeaf(board, rules, side, white, black);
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
  void TryMoves(int p, int count);
  void TryLeafMoves(int p, int count);
  void ShownLeaf(int q);
  void ComputeLeafBase();
  template <int S>
  void FastLeafMoves(int p);
  template <int S, bool Vertical>
  int FastLeaf(int fr, int fc, int tr, int tc, int from_delta_white, int from_delta_black,
               int from_closeness, int& white_moves, int& black_moves);

  void SearchAll();
};

namespace {

bool KingOnBoardOffEdge(const Board& b, const Rules& rules) {
  const int kr = b.king_row_at;
  const int kc = b.king_col_at;
  return kr > 1 && kr < rules.rows && kc > 1 && kc < rules.cols;
}

}  // namespace

void SearchMachine::State::ComputeLeafBase() {
  LeafBase& lb = leaf_base;
  lb.total[WHITE] = 0;
  lb.total[BLACK] = 0;
  for (int r = 1; r <= rules.rows; ++r) {
    LineBase& line = lb.row[r];
    line.occupied = kTernary[(board.occupied_row[r] >> 1) | rules.past_row_end];
    line.own[WHITE] = kTernary[board.side_row[WHITE][r] >> 1];
    line.own[BLACK] = kTernary[board.side_row[BLACK][r] >> 1];
    line.moves[WHITE] = static_cast<int8_t>(LineMovesOf(line.occupied, line.own[WHITE]));
    line.moves[BLACK] = static_cast<int8_t>(LineMovesOf(line.occupied, line.own[BLACK]));
    lb.total[WHITE] += line.moves[WHITE];
    lb.total[BLACK] += line.moves[BLACK];
  }
  for (int c = 1; c <= rules.cols; ++c) {
    LineBase& line = lb.col[c];
    line.occupied = kTernary[(board.occupied_col[c] >> 1) | rules.past_col_end];
    line.own[WHITE] = kTernary[board.side_col[WHITE][c] >> 1];
    line.own[BLACK] = kTernary[board.side_col[BLACK][c] >> 1];
    line.moves[WHITE] = static_cast<int8_t>(LineMovesOf(line.occupied, line.own[WHITE]));
    line.moves[BLACK] = static_cast<int8_t>(LineMovesOf(line.occupied, line.own[BLACK]));
    lb.total[WHITE] += line.moves[WHITE];
    lb.total[BLACK] += line.moves[BLACK];
  }
  lb.throne = search_board::BlackPiecesReachingThrone(board, rules);
  const int kr = board.king_row_at;
  const int kc = board.king_col_at;
  lb.king_row = kr;
  lb.king_col = kc;
  lb.king_row_pieces = board.side_row[WHITE][kr] | board.side_row[BLACK][kr];
  lb.king_col_pieces = board.side_col[WHITE][kc] | board.side_col[BLACK][kc];
  lb.closeness = search_board::Closeness(board, rules, kr, kc);
}

// The leaf after a man of side S moves from (fr, fc) to (tr, tc) without a capture,
// scored from the parent's lines: the move changes the line it moves along and the two
// lines across it, one of which (the one it leaves) all moves of the piece that way share.
// Returns the value for the parent (the leaf's score negated), or a value above
// WIN_SCORE when the move captures or may capture the king: then the board decides.
template <int S, bool Vertical>
int SearchMachine::State::FastLeaf(int fr, int fc, int tr, int tc, int from_delta_white,
                                   int from_delta_black, int from_closeness, int& white_moves,
                                   int& black_moves) {
  constexpr int O = 3 - S;
  const Board& b = board;
  const LeafBase& lb = leaf_base;
  // A capture: the mover's piece beyond an enemy man beside the landing square.
  {
    uint32_t own_row = b.side_row[S][tr];
    uint32_t own_col = b.side_col[S][tc];
    if constexpr (Vertical) {
      own_col ^= Bit(fr) | Bit(tr);
    } else {
      own_row ^= Bit(fc) | Bit(tc);
    }
    const uint32_t kings_row = b.king_row[tr];
    const uint32_t kings_col = b.king_col[tc];
    const uint32_t far_row = rules.king_assists ? own_row : own_row & ~kings_row;
    const uint32_t far_col = rules.king_assists ? own_col : own_col & ~kings_col;
    const uint32_t mid_row = b.side_row[O][tr] & ~kings_row;
    const uint32_t mid_col = b.side_col[O][tc] & ~kings_col;
    const uint32_t hit_row = ((far_row << 2) & (mid_row << 1)) | ((far_row >> 2) & (mid_row >> 1));
    const uint32_t hit_col = ((far_col << 2) & (mid_col << 1)) | ((far_col >> 2) & (mid_col >> 1));
    uint32_t risky = (hit_row >> tc | hit_col >> tr) & 1u;
    if constexpr (S == BLACK) {
      // Beside the king: the board decides whether it is taken.
      risky |= ((kings_row >> (tc - 1)) | (kings_row >> (tc + 1)) | (kings_col >> (tr - 1)) |
                (kings_col >> (tr + 1))) &
               1u;
    }
    if (risky != 0) return WIN_SCORE + 1;
  }
  // Mobility: the line moved along and the line arrived on.
  int white = lb.total[WHITE] + from_delta_white;
  int black = lb.total[BLACK] + from_delta_black;
  {
    const LineBase& along = Vertical ? lb.col[fc] : lb.row[fr];
    const int a_from = Vertical ? fr : fc;
    const int a_to = Vertical ? tr : tc;
    const int occupied = along.occupied - kPow3[a_from] + kPow3[a_to];
    const int own = along.own[S] - kPow3[a_from] + kPow3[a_to];
    const int s_moves = LineMovesOf(occupied, own);
    const int o_moves = LineMovesOf(occupied, along.own[O]);
    const LineBase& arrived = Vertical ? lb.row[tr] : lb.col[tc];
    const int at = Vertical ? tc : tr;
    const int occupied2 = arrived.occupied + kPow3[at];
    const int s_moves2 = LineMovesOf(occupied2, arrived.own[S] + kPow3[at]);
    const int o_moves2 = LineMovesOf(occupied2, arrived.own[O]);
    const int ds = s_moves - along.moves[S] + s_moves2 - arrived.moves[S];
    const int d_o = o_moves - along.moves[O] + o_moves2 - arrived.moves[O];
    if constexpr (S == WHITE) {
      white += ds;
      black += d_o;
    } else {
      black += ds;
      white += d_o;
    }
  }
  // BLACK may not stop on the throne: only a move on its row or column changes who
  // reaches it.
  int throne = lb.throne;
  if (rules.throne_on_board) {
    const int thr = rules.throne_row;
    const int thc = rules.throne_col;
    if (fr == thr || tr == thr || fc == thc || tc == thc) {
      uint32_t row_occupied = b.occupied_row[thr];
      uint32_t row_black = b.side_row[BLACK][thr];
      uint32_t col_occupied = b.occupied_col[thc];
      uint32_t col_black = b.side_col[BLACK][thc];
      constexpr bool kBlack = S == BLACK;
      if (fr == thr) {
        row_occupied ^= Bit(fc);
        if (kBlack) row_black ^= Bit(fc);
      }
      if (tr == thr) {
        row_occupied ^= Bit(tc);
        if (kBlack) row_black ^= Bit(tc);
      }
      if (fc == thc) {
        col_occupied ^= Bit(fr);
        if (kBlack) col_black ^= Bit(fr);
      }
      if (tc == thc) {
        col_occupied ^= Bit(tr);
        if (kBlack) col_black ^= Bit(tr);
      }
      throne = search_board::BlackPiecesReachingThrone(rules, row_occupied, row_black,
                                                       col_occupied, col_black);
    }
  }
  black -= throne;
  white = std::min(white, kMostMoves);
  black = std::min(black, kMostMoves);
  white_moves = white;
  black_moves = black;
  // The king's roads: only a move on its row or column opens or closes one.
  const int kr = lb.king_row;
  const int kc = lb.king_col;
  uint32_t row_pieces = lb.king_row_pieces;
  uint32_t col_pieces = lb.king_col_pieces;
  if (fr == kr) row_pieces ^= Bit(fc);
  if (tr == kr) row_pieces ^= Bit(tc);
  if (fc == kc) col_pieces ^= Bit(fr);
  if (tc == kc) col_pieces ^= Bit(tr);
  const int roads = search_board::OpenRoads(rules, row_pieces, col_pieces, kr, kc);
  int closeness = lb.closeness;
  if constexpr (S == BLACK) {
    closeness += search_board::ClosenessTerm(tr, tc, kr, kc) - from_closeness;
  }
  return -search_board::ScoreFromParts(O, roads, white, black, closeness, b.count[WHITE],
                                       b.count[BLACK]);
}

template <int S>
void SearchMachine::State::FastLeafMoves(int p) {
  constexpr int O = 3 - S;
  MoveStream& s = streams[p];
  SearchProgress& pr = progress;
  const LeafBase& lb = leaf_base;
  int best = pr.best[p];
  int lo = pr.lo[p];
  const int hi = pr.hi[p];
  int m = 0;
  uint32_t leaves = 0;
  bool any_leaf = false;
  int last_white = 0;
  int last_black = 0;
  // The leaves' evaluations and draws go into the count at every poll and at the end.
  const auto flush = [&] {
    pr.eval_count += leaves;
    random.Skip(leaf_draws * leaves);
    leaves = 0;
  };
  const auto finish = [&](bool done) {
    pr.move_index[p] = static_cast<int16_t>(m);
    pr.lo[p] = static_cast<int16_t>(lo);
    if (any_leaf) {
      mobility[WHITE] = static_cast<int16_t>(last_white);
      mobility[BLACK] = static_cast<int16_t>(last_black);
    }
    flush();
    if (done) pr.value[p] = static_cast<int16_t>(best);
  };
  for (int i = 1; i <= rules.rows; ++i) {
    const int r = s.row_order[i];
    const uint32_t own = board.side_row[S][r];
    if (own == 0) continue;
    for (uint32_t at = OrderPositions(own, s.col_position); at != 0; at &= at - 1) {
      const int c = s.col_order[std::countr_zero(at) + 1];
      uint32_t vertical = 0, horizontal = 0;
      PieceTargets(s, board, rules, r, c, vertical, horizontal);
      const bool king = (board.king_row[r] >> c & 1u) != 0;
      // What every move of the piece one way shares: the line it leaves.
      int row_left_white = 0, row_left_black = 0, col_left_white = 0, col_left_black = 0;
      if (vertical != 0) {
        const LineBase& line = lb.row[r];
        const int occupied = line.occupied - kPow3[c];
        const int own_digits = line.own[S] - kPow3[c];
        const int s_moves = LineMovesOf(occupied, own_digits) - line.moves[S];
        const int o_moves = LineMovesOf(occupied, line.own[O]) - line.moves[O];
        row_left_white = S == WHITE ? s_moves : o_moves;
        row_left_black = S == WHITE ? o_moves : s_moves;
      }
      if (horizontal != 0) {
        const LineBase& line = lb.col[c];
        const int occupied = line.occupied - kPow3[r];
        const int own_digits = line.own[S] - kPow3[r];
        const int s_moves = LineMovesOf(occupied, own_digits) - line.moves[S];
        const int o_moves = LineMovesOf(occupied, line.own[O]) - line.moves[O];
        col_left_white = S == WHITE ? s_moves : o_moves;
        col_left_black = S == WHITE ? o_moves : s_moves;
      }
      const int from_closeness =
          S == BLACK ? search_board::ClosenessTerm(r, c, lb.king_row, lb.king_col) : 0;
      for (int way = 0; way < 2; ++way) {
        uint32_t targets = way == 0 ? vertical : horizontal;
        for (; targets != 0; targets &= targets - 1) {
          const int k = std::countr_zero(targets) + 1;
          const int tr = way == 0 ? s.target_row_order[k] : r;
          const int tc = way == 0 ? c : s.target_col_order[k];
          ++m;
          if (--poll_countdown < 0) {
            poll_countdown = kPollEvery - 1;
            pr.move_index[p] = static_cast<int16_t>(m);
            pr.lo[p] = static_cast<int16_t>(lo);
            flush();
            Poll();
            if (stopped) {
              finish(false);
              return;
            }
          }
          int value = WIN_SCORE + 1;
          int white = 0, black = 0;
          if (!king) {
            value = way == 0 ? FastLeaf<S, true>(r, c, tr, tc, row_left_white, row_left_black,
                                                  from_closeness, white, black)
                             : FastLeaf<S, false>(r, c, tr, tc, col_left_white, col_left_black,
                                                   from_closeness, white, black);
          }
          if (value > WIN_SCORE) {
            // A king move or a capture: made on the board and scored there.
            const MoveRecord move{1, static_cast<int16_t>(r), static_cast<int16_t>(c),
                                  static_cast<int16_t>(tr), static_cast<int16_t>(tc)};
            AfterMove(S, move, p);
            white = std::min(search_board::CountMoves(board, rules, WHITE), kMostMoves);
            black = std::min(search_board::CountMoves(board, rules, BLACK), kMostMoves);
            value = -search_board::EvaluateLeaf(board, rules, O, white, black);
            search_board::UndoMove(board, undo[p]);
          }
          ++leaves;
          any_leaf = true;
          last_white = white;
          last_black = black;
          if (value > best) {
            best = value;
            pr.best[p] = static_cast<int16_t>(best);
            const MoveRecord move{1, static_cast<int16_t>(r), static_cast<int16_t>(c),
                                  static_cast<int16_t>(tr), static_cast<int16_t>(tc)};
            if (p == 1) {
              // The root's best is shown: the progress is brought up to date first.
              pr.move_index[p] = static_cast<int16_t>(m);
              pr.lo[p] = static_cast<int16_t>(lo);
              flush();
            }
            RecordBest(p, move, m);
          }
          if (best >= hi) {
            finish(true);
            return;
          }
          if (best > lo) lo = best;
        }
      }
    }
  }
  finish(true);
}

void SearchMachine::State::ShownLeaf(int q) {
  progress.ply = q;
  observer->LevelChanged(progress, q, Cells());
  Refresh();
  progress.value[q] = static_cast<int16_t>(ScoreLeaf(progress.side[q]));
  if (showing) {
    observer->LeafEvaluated(progress);
    Refresh();
  }
  progress.ply = q - 1;
  if (showing) {
    observer->LevelChanged(progress, q - 1, Cells());
    Refresh();
  }
}

// The moves of an interior node, one at a time; the reply is a node of its own, or a
// leaf scored on the board when the moves are shown or cannot take the fast way.
void SearchMachine::State::TryMoves(int p, int count) {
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
    MoveRecord move{};
    TakeMove(s, m, count, move);
    pr.tried[p] = move;
    if (showing) {
      observer->MoveTried(pr, p, m, true);
      Refresh();
      AfterMove(side, move, p);
      if (showing) {
        observer->LevelChanged(pr, p, Cells());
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
    search_board::UndoMove(board, undo[p]);
    if (showing) {
      observer->LevelChanged(pr, p, Cells());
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

void SearchMachine::State::SearchNode(int p) {
  if (stopped) return;
  SearchProgress& pr = progress;
  pr.ply = p;
  if (showing) {
    observer->LevelChanged(pr, p, Cells());
    Refresh();
  }
  const int side = pr.side[p];
  StartStream(streams[p], side, rules, random);
  const bool leaves = p == pr.depth_limit;
  const bool fast = leaves && !showing && !recount_kings && KingOnBoardOffEdge(board, rules) &&
                    (side == WHITE || side == BLACK);
  int count = 0;
  if (fast) {
    ComputeLeafBase();
    count = side == WHITE ? leaf_base.total[WHITE] : leaf_base.total[BLACK] - leaf_base.throne;
  } else {
    count = search_board::CountMoves(board, rules, side);
  }
  const int listed = std::min(count, kMostMoves);
  pr.move_count[p] = static_cast<int16_t>(listed);
  SetMobility(side, listed);
  pr.hi[p] = static_cast<int16_t>(-pr.lo[p - 1]);
  pr.lo[p] = static_cast<int16_t>(-pr.hi[p - 1]);
  pr.best[p] = LOSS_SCORE;
  if (listed < 1) {
    pr.value[p] = LOSS_SCORE;
  } else if (fast && count <= kMostMoves) {
    if (side == WHITE) {
      FastLeafMoves<WHITE>(p);
    } else {
      FastLeafMoves<BLACK>(p);
    }
  } else {
    TryMoves(p, count);
  }
  pr.ply = p - 1;
  if (showing) {
    observer->LevelChanged(pr, p - 1, Cells());
    Refresh();
  }
}

void SearchMachine::State::SearchAll() {
  SearchProgress& pr = progress;
  observer->BestMoveChanged(pr, 1, 0);
  pr.eval_count = 0;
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

SearchMachine::SearchMachine() : state_(std::make_unique<State>()) {}
SearchMachine::~SearchMachine() = default;

SearchOutcome SearchMachine::Run(const SearchSetup& setup, SearchObserver& observer) {
  State& s = *state_;
  s.rules = search_board::MakeRules(setup.rows, setup.cols, setup.throne_row, setup.throne_col,
                                    setup.king_assists);
  s.fixed = setup.board;
  s.board = search_board::FromPosition(setup.board, s.rules);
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

  SearchProgress& pr = s.progress;
  pr = SearchProgress{};
  pr.search_level = std::min(setup.level, MAX_SEARCH_LEVEL);
  pr.last_depth = pr.search_level + 1;
  pr.side[0] = static_cast<int16_t>(setup.side);
  pr.side[1] = static_cast<int16_t>(setup.side);
  for (int p = 2; p < PLIES; ++p) pr.side[p] = static_cast<int16_t>(OtherSide(pr.side[p - 1]));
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
  out.best_line = pr.best_line;
  out.mobility = s.mobility;
  out.random = s.random;
  out.stopped = s.stopped;
  return out;
}

Position SearchMachine::CurrentBoard() const {
  return search_board::ToPosition(state_->board, state_->fixed, state_->rules);
}

const SearchProgress& SearchMachine::Progress() const {
  return state_->progress;
}

}  // namespace velmoran
