#include "search/search_machine.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "rules/fast_board.h"
#include "rules/line_moves.h"
#include "search/line_tables.h"

namespace velmoran {

namespace {

using fast_board::Bit;
using fast_board::Board;
using fast_board::Reach;
using fast_board::Rules;
using fast_board::Undo;
using fast_board::Walled;

constexpr int kMostMoves = MAX_MOVES;
// The key poll comes at the first move tried and then at every seventh, a node of leaves
// counting as one move.
constexpr int kPollEvery = 7;

// For one shuffled order: the positions (bit k - 1 for position k) of any set of lines
// 1..9, looked up in two halves, so that a piece's lines come out in the shuffled order by
// walking bits.
struct OrderMap {
  // Four 16-bit entries a word: low entries for lines 1..5, high ones for lines 6..9.
  uint64_t low[8] = {};
  uint64_t high[4] = {};

  // From the order held in a word (line order[k] in nibble k): the inverse, in which
  // nibble i holds the position of line i.
  [[gnu::always_inline]] void Build(uint64_t order_word, int n) {
    uint64_t place = 0;
    for (int k = 1; k <= n; ++k) {
      place |= static_cast<uint64_t>(k) << (4 * ((order_word >> (4 * k)) & 15u));
    }
    // The bit of line i's position; a line past the board's end has none.
    const auto bit_of = [place](int line) {
      return (uint64_t{1} << ((place >> (4 * line)) & 15u)) >> 1;
    };
    constexpr uint64_t kEvery = 0x0001000100010001ULL;  // one copy in each entry
    // Doubling: the entries with bit b set are those without it plus that line's bit; the
    // first two lines fill one word, each further one doubles the words.
    const uint64_t b1 = bit_of(1), b2 = bit_of(2);
    const uint64_t l0 = (b1 << 16) | (b2 << 32) | ((b1 | b2) << 48);
    const uint64_t l1 = l0 | bit_of(3) * kEvery;
    const uint64_t b4 = bit_of(4) * kEvery;
    const uint64_t l2 = l0 | b4;
    const uint64_t l3 = l1 | b4;
    const uint64_t b5 = bit_of(5) * kEvery;
    low[0] = l0;
    low[1] = l1;
    low[2] = l2;
    low[3] = l3;
    low[4] = l0 | b5;
    low[5] = l1 | b5;
    low[6] = l2 | b5;
    low[7] = l3 | b5;
    const uint64_t b6 = bit_of(6), b7 = bit_of(7);
    const uint64_t h0 = (b6 << 16) | (b7 << 32) | ((b6 | b7) << 48);
    const uint64_t h1 = h0 | bit_of(8) * kEvery;
    const uint64_t b9 = bit_of(9) * kEvery;
    high[0] = h0;
    high[1] = h1;
    high[2] = h0 | b9;
    high[3] = h1 | b9;
  }
  // `lines` has bit i for line i.
  uint32_t Positions(uint32_t lines) const {
    const uint32_t l = (lines >> 1) & 31u;
    const uint32_t h = (lines >> 6) & 15u;
    return static_cast<uint32_t>((low[l >> 2] >> (16 * (l & 3u))) & 0xFFFFu) |
           static_cast<uint32_t>((high[h >> 2] >> (16 * (h & 3u))) & 0xFFFFu);
  }
};

// The moves of one node in exactly the order the move list would hold them, after the
// same four shuffles of the random source: rows in the shuffled row order, the row's
// pieces in the shuffled column order, a piece's vertical moves (shuffled target rows)
// before its horizontal ones (shuffled target columns).
struct MoveStream {
  int side = 0;
  // The four shuffled orders, line order(k) in nibble k of each word.
  uint64_t row_order = 0;
  uint64_t col_order = 0;
  uint64_t target_row_order = 0;
  uint64_t target_col_order = 0;
  // Where the lines stand in the shuffled orders.
  OrderMap col_position;
  OrderMap target_row_position;
  OrderMap target_col_position;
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

// Line order(k) of an order held in a word.
inline int At(uint64_t order, int k) {
  return static_cast<int>((order >> (4 * k)) & 15u);
}

// The four shuffles of a move generation (rows, columns, target rows, target columns),
// each order(i) = i and then n swaps of two draws each, in that order of draws. The draws
// are taken at once, and the four chains of swaps run side by side in registers.
struct ShufflePlan {
  int rows = 0;
  int cols = 0;
  int draws = 0;
  uint64_t n[72] = {};  // the n of each draw's RandomInt(n)
};

ShufflePlan MakeShufflePlan(int rows, int cols) {
  ShufflePlan plan;
  plan.rows = rows;
  plan.cols = cols;
  for (const int n : {rows, cols, rows, cols}) {
    for (int d = 0; d < 2 * n; ++d) plan.n[plan.draws++] = static_cast<uint64_t>(n);
  }
  return plan;
}

// kRows and kCols fix the board's size for the usual 9 x 9 board, so that every loop runs
// a known number of times; 0 takes the size from the plan.
template <int kRows, int kCols>
void ShuffleOrders(RandomSource& random, const ShufflePlan& plan, MoveStream& s) {
  const int rows = kRows > 0 ? kRows : plan.rows;
  const int cols = kCols > 0 ? kCols : plan.cols;
  int draws[72];
  random.RandomInts(plan.n, plan.draws, draws);
  const int* row_draws = draws;
  const int* col_draws = draws + 2 * rows;
  const int* target_row_draws = draws + 2 * (rows + cols);
  const int* target_col_draws = draws + 2 * (2 * rows + cols);
  uint64_t row_word = IdentityOrder(rows), col_word = IdentityOrder(cols);
  uint64_t target_row_word = row_word, target_col_word = col_word;
  const int most = std::max(rows, cols);
  for (int i = 0; i < most; ++i) {
    if (i < rows) {
      row_word = SwapPlaces(row_word, row_draws[2 * i], row_draws[2 * i + 1]);
      target_row_word =
          SwapPlaces(target_row_word, target_row_draws[2 * i], target_row_draws[2 * i + 1]);
    }
    if (i < cols) {
      col_word = SwapPlaces(col_word, col_draws[2 * i], col_draws[2 * i + 1]);
      target_col_word =
          SwapPlaces(target_col_word, target_col_draws[2 * i], target_col_draws[2 * i + 1]);
    }
  }
  s.row_order = row_word;
  s.col_order = col_word;
  s.target_row_order = target_row_word;
  s.target_col_order = target_col_word;
  s.col_position.Build(col_word, cols);
  s.target_row_position.Build(target_row_word, rows);
  s.target_col_position.Build(target_col_word, cols);
}

void StartStream(MoveStream& s, int side, const Rules& rules, const ShufflePlan& plan,
                 RandomSource& random) {
  s.side = side;
  if (plan.rows == 9 && plan.cols == 9) {
    ShuffleOrders<9, 9>(random, plan, s);
  } else {
    ShuffleOrders<0, 0>(random, plan, s);
  }
  s.pieces_left = 0;
  s.vertical_left = 0;
  s.horizontal_left = 0;
  // A side without pieces (no side at all) has nothing to walk.
  s.row_index = side == WHITE || side == BLACK ? 0 : rules.rows;
}

// The targets of the piece on (r, c), as positions in the target orders.
inline void PieceTargets(const MoveStream& s, const Board& b, const Rules& rules, int r, int c,
                         uint32_t& vertical, uint32_t& horizontal, uint32_t& rows, uint32_t& cols) {
  uint32_t v = Reach(Walled(b.occupied_col[c], rules.rows), r);
  uint32_t h = Reach(Walled(b.occupied_row[r], rules.cols), c);
  if (s.side == BLACK && rules.throne_on_board) {
    if (c == rules.throne_col) v &= ~Bit(rules.throne_row);
    if (r == rules.throne_row) h &= ~Bit(rules.throne_col);
  }
  rows = v;
  cols = h;
  vertical = s.target_row_position.Positions(v);
  horizontal = s.target_col_position.Positions(h);
}

inline void PieceTargets(const MoveStream& s, const Board& b, const Rules& rules, int r, int c,
                         uint32_t& vertical, uint32_t& horizontal) {
  uint32_t rows = 0, cols = 0;
  PieceTargets(s, b, rules, r, c, vertical, horizontal, rows, cols);
}

bool NextPiece(MoveStream& s, const Board& b, const Rules& rules) {
  while (s.pieces_left == 0) {
    if (++s.row_index > rules.rows) return false;
    s.pieces_left = s.col_position.Positions(b.side_row[s.side][At(s.row_order, s.row_index)]);
  }
  const int r = At(s.row_order, s.row_index);
  const int c = At(s.col_order, std::countr_zero(s.pieces_left) + 1);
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
                        static_cast<int16_t>(At(s.target_row_order, k)),
                        static_cast<int16_t>(s.from_col)};
      return true;
    }
    if (s.horizontal_left != 0) {
      const int k = std::countr_zero(s.horizontal_left) + 1;
      s.horizontal_left &= s.horizontal_left - 1;
      move = MoveRecord{1, static_cast<int16_t>(s.from_row), static_cast<int16_t>(s.from_col),
                        static_cast<int16_t>(s.from_row),
                        static_cast<int16_t>(At(s.target_col_order, k))};
      return true;
    }
    if (!NextPiece(s, b, rules)) return false;
  }
}

// What every leaf below one node shares: each side's moves along each line and in all,
// the parts of the evaluation a man's move without a capture leaves alone or changes by
// one term, and the landing squares where such a move would take a piece (or stand next
// to the king, whose capture the board decides).
struct LeafBase {
  int8_t row_moves[3][10] = {};
  int8_t col_moves[3][10] = {};
  // The same, one line a vector lane (lane i: line i).
  alignas(32) int16_t row_lanes[3][16] = {};
  alignas(32) int16_t col_lanes[3][16] = {};
  // Where each side's count of each line stands in the move-count tables: a square's
  // digits added give the count with that square changed.
  alignas(32) int32_t row_index[3][16] = {};
  alignas(32) int32_t col_index[3][16] = {};
  int total[3] = {};  // along all lines, BLACK's without its stops on the throne
  int closeness = 0;
  int roads = 0;
  int king_row = 0;
  int king_col = 0;
  uint32_t king_row_pieces = 0;
  uint32_t king_col_pieces = 0;
  // The king's row and column, on which a move may open or close one of its roads.
  uint32_t watched_rows = 0;
  uint32_t watched_cols = 0;
  // The squares on the king's four roads (for OpenRoads without the spans).
  uint32_t road_up = 0, road_down = 0, road_left = 0, road_right = 0;
  fast_board::Lines capture_row{};  // bit c: landing on (r, c) captures
  fast_board::Lines capture_col{};  // bit r: the same, found along column c
  // The man captures among them, by the side of the landing square the man stands on.
  fast_board::Lines man_below_row{};  // landing on (r, c) takes the man on (r, c - 1)
  fast_board::Lines man_above_row{};  // ... the man on (r, c + 1)
  fast_board::Lines man_below_col{};  // bit r of column c: the man on (r - 1, c)
  fast_board::Lines man_above_col{};  // ... the man on (r + 1, c)
};

}  // namespace

struct SearchMachine::State {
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

  // What BLACK's closeness to the king moved along its column (to a row) and along its
  // row (to a column) is made of, for the node whose king moves are being scored.
  struct KingLine {
    int length = 0;
    int base = 0;
    int16_t men[18] = {};
    int16_t on[18] = {};
    int16_t beside[18] = {};
    int away[18] = {};  // the men's distances along the line to square i, summed
    int At(int i) const;
  };
  KingLine king_down;
  KingLine king_across;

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

  // Both sides' counts and the score of the position on the board, from the view of the
  // side to move there.
  int ScoreLeaf(int side) {
    const int white = std::min(fast_board::CountMoves(board, rules, WHITE), kMostMoves);
    const int black = std::min(fast_board::CountMoves(board, rules, BLACK), kMostMoves);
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
  void ShownLeaf(int q);
  template <int S>
  void ComputeLeafBase(int p);
  // Each side's moves along every line of the board, and along a row or a column anew
  // (the totals follow).
  void CountAllLines(LeafBase& lb) const {
    lb.total[WHITE] = lb.total[BLACK] = 0;
    for (int r = 1; r <= rules.rows; ++r) {
      lb.row_moves[WHITE][r] = lb.row_moves[BLACK][r] = 0;
      lb.row_lanes[WHITE][r] = lb.row_lanes[BLACK][r] = 0;
      CountRow(lb, r);
    }
    for (int c = 1; c <= rules.cols; ++c) {
      lb.col_moves[WHITE][c] = lb.col_moves[BLACK][c] = 0;
      lb.col_lanes[WHITE][c] = lb.col_lanes[BLACK][c] = 0;
      CountCol(lb, c);
    }
  }
  void CountRow(LeafBase& lb, int r) const {
    const int occupied = board.occupied_row_digits[r];
    lb.row_index[WHITE][r] = row_table[WHITE][r] + occupied + board.side_row_digits[WHITE][r];
    lb.row_index[BLACK][r] = row_table[BLACK][r] + occupied + board.side_row_digits[BLACK][r];
    const int w = tables[lb.row_index[WHITE][r]];
    const int k = tables[lb.row_index[BLACK][r]];
    lb.total[WHITE] += w - lb.row_moves[WHITE][r];
    lb.total[BLACK] += k - lb.row_moves[BLACK][r];
    lb.row_moves[WHITE][r] = static_cast<int8_t>(w);
    lb.row_moves[BLACK][r] = static_cast<int8_t>(k);
    lb.row_lanes[WHITE][r] = static_cast<int16_t>(w);
    lb.row_lanes[BLACK][r] = static_cast<int16_t>(k);
  }
  void CountCol(LeafBase& lb, int c) const {
    const int occupied = board.occupied_col_digits[c];
    lb.col_index[WHITE][c] = col_table[WHITE][c] + occupied + board.side_col_digits[WHITE][c];
    lb.col_index[BLACK][c] = col_table[BLACK][c] + occupied + board.side_col_digits[BLACK][c];
    const int w = tables[lb.col_index[WHITE][c]];
    const int k = tables[lb.col_index[BLACK][c]];
    lb.total[WHITE] += w - lb.col_moves[WHITE][c];
    lb.total[BLACK] += k - lb.col_moves[BLACK][c];
    lb.col_moves[WHITE][c] = static_cast<int8_t>(w);
    lb.col_moves[BLACK][c] = static_cast<int8_t>(k);
    lb.col_lanes[WHITE][c] = static_cast<int16_t>(w);
    lb.col_lanes[BLACK][c] = static_cast<int16_t>(k);
  }
  static void CopyLineCounts(const LeafBase& from, LeafBase& to) {
    std::memcpy(to.row_moves, from.row_moves, sizeof to.row_moves);
    std::memcpy(to.col_moves, from.col_moves, sizeof to.col_moves);
    std::memcpy(to.row_lanes, from.row_lanes, sizeof to.row_lanes);
    std::memcpy(to.col_lanes, from.col_lanes, sizeof to.col_lanes);
    std::memcpy(to.row_index[WHITE], from.row_index[WHITE], 2 * sizeof to.row_index[WHITE]);
    std::memcpy(to.col_index[WHITE], from.col_index[WHITE], 2 * sizeof to.col_index[WHITE]);
    to.total[WHITE] = from.total[WHITE];
    to.total[BLACK] = from.total[BLACK];
  }
  template <int S>
  void FastLeafMoves(int p);
  template <int S>
  int CaptureLeaf(int r, int c, int tr, int tc, int cr, int cc, int& white_moves, int& black_moves);
  template <int S>
  int BoardLeaf(int p, int fr, int fc, int tr, int tc, int& white_moves, int& black_moves);
  template <int S, bool Vertical>
  void LaneLeaves(int r, int c, uint32_t lines, int from_white, int from_black, int from_closeness,
                  int best, int16_t* values, int16_t* whites, int16_t* blacks, uint32_t& capturing,
                  uint32_t& beats);
  template <int S, bool Vertical, bool King>
  int FastLeaf(int fr, int fc, int tr, int tc, int from_delta_white, int from_delta_black,
               int from_closeness, bool watched, int& white_moves, int& black_moves);

  void SearchAll();

  void KingMoveCloseness(bool vertical);

  void SetLineTables() {
    for (int side = 0; side <= 2; ++side) {
      for (int i = 0; i < 16; ++i) row_table[side][i] = col_table[side][i] = 0;
    }
    if (!rules.throne_on_board) return;
    row_table[BLACK][rules.throne_row] =
        line_tables::ThroneLineOffset(rules.cols, rules.throne_col);
    col_table[BLACK][rules.throne_col] =
        line_tables::ThroneLineOffset(rules.rows, rules.throne_row);
  }
};

namespace {

bool KingOnBoardOffEdge(const Board& b, const Rules& rules) {
  const int kr = b.king_row_at;
  const int kc = b.king_col_at;
  return kr > 1 && kr < rules.rows && kc > 1 && kc < rules.cols;
}

}  // namespace

template <int S>
void SearchMachine::State::ComputeLeafBase(int p) {
  constexpr int O = Opponent(S);
  LeafBase& lb = leaf_base;
  const Board& b = board;
  if (parent_lines_ply == p - 1) {
    // The parent's counts, with the lines its move changed counted anew.
    CopyLineCounts(parent_lines, lb);
    const Undo& u = undo[p - 1];
    uint32_t rows = Bit(u.from_row) | Bit(u.to_row);
    uint32_t cols = Bit(u.from_col) | Bit(u.to_col);
    if (u.captured_row != 0) {
      rows |= Bit(u.captured_row);
      cols |= Bit(u.captured_col);
    }
    for (; rows != 0; rows &= rows - 1) CountRow(lb, std::countr_zero(rows));
    for (; cols != 0; cols &= cols - 1) CountCol(lb, std::countr_zero(cols));
  } else {
    CountAllLines(lb);
  }
  const int kr = b.king_row_at;
  const int kc = b.king_col_at;
  lb.king_row = kr;
  lb.king_col = kc;
  lb.king_row_pieces = b.side_row[WHITE][kr] | b.side_row[BLACK][kr];
  lb.king_col_pieces = b.side_col[WHITE][kc] | b.side_col[BLACK][kc];
  lb.roads = fast_board::OpenRoads(rules, lb.king_row_pieces, lb.king_col_pieces, kr, kc);
  lb.closeness = fast_board::KnownCloseness(board, rules);
  lb.road_up = fast_board::Span(1, kr - 1);
  lb.road_down = fast_board::Span(kr + 1, rules.rows);
  lb.road_left = fast_board::Span(1, kc - 1);
  lb.road_right = fast_board::Span(kc + 1, rules.cols);
  lb.watched_rows = Bit(kr);
  lb.watched_cols = Bit(kc);
  // A man landing beside an enemy man with a piece of its own beyond captures; the moving
  // man itself is never that piece, as the square between would lie on its path. All
  // lines at once, one line a vector lane.
  using Lanes = uint16_t __attribute__((vector_size(32)));
  const auto hits = [&](const fast_board::Lines& own_lines, const fast_board::Lines& opp_lines,
                        const fast_board::Lines& king_lines, fast_board::Lines& out,
                        fast_board::Lines& below_out, fast_board::Lines& above_out) {
    Lanes own, opp, kings;
    std::memcpy(&own, own_lines.data(), sizeof own);
    std::memcpy(&opp, opp_lines.data(), sizeof opp);
    std::memcpy(&kings, king_lines.data(), sizeof kings);
    const Lanes far = rules.king_assists ? own : own & ~kings;
    const Lanes mid = opp & ~kings;
    const Lanes below = (far << 2) & (mid << 1);
    const Lanes above = (far >> 2) & (mid >> 1);
    Lanes hit = below | above;
    // BLACK beside the king may take it.
    if constexpr (S == BLACK) hit |= (kings << 1) | (kings >> 1);
    std::memcpy(out.data(), &hit, sizeof hit);
    std::memcpy(below_out.data(), &below, sizeof below);
    std::memcpy(above_out.data(), &above, sizeof above);
  };
  hits(b.side_row[S], b.side_row[O], b.king_row, lb.capture_row, lb.man_below_row,
       lb.man_above_row);
  hits(b.side_col[S], b.side_col[O], b.king_col, lb.capture_col, lb.man_below_col,
       lb.man_above_col);
}

// The leaf after a man of side S moves from (fr, fc) to (tr, tc) without a capture,
// scored from the parent's lines: the move changes the line it moves along and the two
// lines across it, one of which (the one it leaves) all moves of the piece that way share.
// Returns the value for the parent (the leaf's score negated).
template <int S, bool Vertical, bool King>
[[gnu::always_inline]] inline int SearchMachine::State::FastLeaf(
    int fr, int fc, int tr, int tc, int from_delta_white, int from_delta_black, int from_closeness,
    bool watched, int& white_moves, int& black_moves) {
  constexpr int O = Opponent(S);
  const Board& b = board;
  const LeafBase& lb = leaf_base;
  using fast_board::kPow3;
  // Mobility: the line moved along and the line arrived on.
  int white = lb.total[WHITE] + from_delta_white;
  int black = lb.total[BLACK] + from_delta_black;
  {
    const int line = Vertical ? fc : fr;
    const int a_from = Vertical ? fr : fc;
    const int a_to = Vertical ? tr : tc;
    const int change = kPow3[a_to] - kPow3[a_from];
    const auto& along_index = Vertical ? lb.col_index : lb.row_index;
    const auto& across_index = Vertical ? lb.row_index : lb.col_index;
    const int s_along = tables[along_index[S][line] + 2 * change];
    const int o_along = tables[along_index[O][line] + change];
    const int arrived = Vertical ? tr : tc;
    const int at = kPow3[Vertical ? tc : tr];
    const int s_arrived = tables[across_index[S][arrived] + 2 * at];
    const int o_arrived = tables[across_index[O][arrived] + at];
    const int ds = s_along + s_arrived -
                   (Vertical ? lb.col_moves[S][line] : lb.row_moves[S][line]) -
                   (Vertical ? lb.row_moves[S][arrived] : lb.col_moves[S][arrived]);
    const int d_o = o_along + o_arrived -
                    (Vertical ? lb.col_moves[O][line] : lb.row_moves[O][line]) -
                    (Vertical ? lb.row_moves[O][arrived] : lb.col_moves[O][arrived]);
    if constexpr (S == WHITE) {
      white += ds;
      black += d_o;
    } else {
      black += ds;
      white += d_o;
    }
  }
  int roads = lb.roads;
  if (watched) {
    // The king's roads: only a move on its row or column opens or closes one.
    const int kr = lb.king_row;
    const int kc = lb.king_col;
    uint32_t row_pieces = lb.king_row_pieces;
    uint32_t col_pieces = lb.king_col_pieces;
    if (fr == kr) row_pieces ^= Bit(fc);
    if (tr == kr) row_pieces ^= Bit(tc);
    if (fc == kc) col_pieces ^= Bit(fr);
    if (tc == kc) col_pieces ^= Bit(tr);
    roads = ((col_pieces & lb.road_up) == 0) + ((col_pieces & lb.road_down) == 0) +
            ((row_pieces & lb.road_left) == 0) + ((row_pieces & lb.road_right) == 0);
  }
  white = std::min(white, kMostMoves);
  black = std::min(black, kMostMoves);
  white_moves = white;
  black_moves = black;
  int closeness = lb.closeness;
  if constexpr (King) {
    // The king on an edge has won; elsewhere its roads and BLACK's closeness are counted
    // from its new square.
    if (tr == 1 || tr == rules.rows || tc == 1 || tc == rules.cols) return WIN_SCORE;
    uint32_t row_pieces = b.side_row[WHITE][tr] | b.side_row[BLACK][tr];
    uint32_t col_pieces = b.side_col[WHITE][tc] | b.side_col[BLACK][tc];
    if constexpr (Vertical) {
      row_pieces |= Bit(tc);
      col_pieces ^= Bit(fr) | Bit(tr);
    } else {
      row_pieces ^= Bit(fc) | Bit(tc);
      col_pieces |= Bit(tr);
    }
    roads = fast_board::OpenRoads(rules, row_pieces, col_pieces, tr, tc);
    closeness = Vertical ? king_down.At(tr) : king_across.At(tc);
  } else if constexpr (S == BLACK) {
    closeness += fast_board::ClosenessTerm(tr, tc, lb.king_row, lb.king_col) - from_closeness;
  }
  return -ScoreFromParts(O, roads, white, black, closeness, b.count[WHITE], b.count[BLACK]);
}

// Along the king's column, the men of each row count by their distance in columns (the
// same for every square of the column), their distance in rows to the king's square, and
// whether they stand on its column or beside it: from those sums, BLACK's closeness for
// any square the king may move to. The same across its row, by columns. Only the
// king's own moves, one way, read them.
void SearchMachine::State::KingMoveCloseness(bool vertical) {
  const auto fill = [](const fast_board::Lines& lines, int length, int at, KingLine& out) {
    out.length = length;
    out.base = 0;
    // The squares past the line's ends have no men on the king's line.
    out.on[0] = 0;
    out.on[length + 1] = 0;
    const uint32_t next_to = (1u << (at - 1)) | (1u << (at + 1));
    for (int l = 1; l <= length; ++l) {
      const uint32_t men = lines[l];
      out.men[l] = static_cast<int16_t>(LineBits(men));
      out.on[l] = static_cast<int16_t>(men >> at & 1u);
      out.beside[l] = static_cast<int16_t>(LineBits(men & next_to));
      out.base += 280 * out.men[l] - 10 * fast_board::LineDistance(men, at) - 500 * out.on[l];
    }
    // The men's distances to square i summed: one step on adds the men behind and takes
    // off those ahead.
    int behind = 0, ahead = 0, away = 0;
    for (int l = 1; l <= length; ++l) {
      ahead += out.men[l];
      away += out.men[l] * (l - 1);
    }
    for (int i = 1; i <= length; ++i) {
      out.away[i] = away;
      behind += out.men[i];
      ahead -= out.men[i];
      away += behind - ahead;
    }
  };
  if (vertical) {
    fill(board.side_row[BLACK], rules.rows, leaf_base.king_col, king_down);
  } else {
    fill(board.side_col[BLACK], rules.cols, leaf_base.king_row, king_across);
  }
}

int SearchMachine::State::KingLine::At(int i) const {
  return base - 10 * away[i] - 500 * (men[i] - on[i]) + 1230 * (beside[i] + on[i - 1] + on[i + 1]);
}

// Sixteen 16-bit lanes, one per line. No function takes or returns one, so that how a
// vector is passed never depends on the instruction set a caller was built for.
using Lane16 = int16_t __attribute__((vector_size(32)));

// All bits in lane i alone.
constexpr std::array<std::array<int16_t, 16>, 16> kLaneOnly = [] {
  std::array<std::array<int16_t, 16>, 16> t{};
  for (int i = 0; i < 16; ++i) t[i][i] = -1;
  return t;
}();

// The leaves of a man of side S on (r, c) moving along its column (Vertical) or its row to
// the squares `lines` (bit i: row or column i), none of them a capture: their values for
// the parent and both sides' move counts, lane i for the move to line i. The line tables
// are read lane by lane; the rest is the fast leaf's arithmetic in the processor's vector
// lanes, its branches turned into selections.
template <int S, bool Vertical>
[[gnu::always_inline]] inline void SearchMachine::State::LaneLeaves(
    int r, int c, uint32_t lines, int from_white, int from_black, int from_closeness, int best,
    int16_t* values, int16_t* whites, int16_t* blacks, uint32_t& capturing, uint32_t& beats) {
  constexpr int O = Opponent(S);
  using fast_board::kPow3;
  const Board& b = board;
  const LeafBase& lb = leaf_base;
  // The line moved along and the piece's place on it; the lines across, and the piece's
  // place on those.
  const int along = Vertical ? c : r;
  const int from = Vertical ? r : c;
  const int across_at = Vertical ? c : r;
  const int32_t* across_own_index = Vertical ? lb.row_index[S] : lb.col_index[S];
  const int32_t* across_opp_index = Vertical ? lb.row_index[O] : lb.col_index[O];
  const int own_base =
      (Vertical ? lb.col_index[S][along] : lb.row_index[S][along]) - 2 * kPow3[from];
  const int opp_base = (Vertical ? lb.col_index[O][along] : lb.row_index[O][along]) - kPow3[from];
  const int at = kPow3[across_at];
  const Lane16 zero{};
  // Each lane's two table sums are put in place in the registers (a vector read back
  // from lanes just stored one by one would wait for the stores).
  Lane16 own_sum{}, opp_sum{};
  // The landings that capture (along the line moved along, or across it), which the
  // board or the capture leaf scores instead.
  uint32_t captures = (Vertical ? lb.capture_col[c] : lb.capture_row[r]) & lines;
  const uint16_t* capture_across = Vertical ? lb.capture_row.data() : lb.capture_col.data();
  for (uint32_t left = lines; left != 0; left &= left - 1) {
    const int i = std::countr_zero(left);
    captures |= (capture_across[i] >> across_at & 1u) << i;
    const int16_t own_found = static_cast<int16_t>(tables[own_base + 2 * kPow3[i]] +
                                                   tables[across_own_index[i] + 2 * at]);
    const int16_t opp_found =
        static_cast<int16_t>(tables[opp_base + kPow3[i]] + tables[across_opp_index[i] + at]);
    Lane16 only;
    std::memcpy(&only, kLaneOnly[i].data(), sizeof only);
    own_sum |= only & (zero + own_found);
    opp_sum |= only & (zero + opp_found);
  }
  const int along_own_moves = Vertical ? lb.col_moves[S][along] : lb.row_moves[S][along];
  const int along_opp_moves = Vertical ? lb.col_moves[O][along] : lb.row_moves[O][along];
  Lane16 across_own_moves, across_opp_moves;
  std::memcpy(&across_own_moves, Vertical ? lb.row_lanes[S] : lb.col_lanes[S], sizeof(Lane16));
  std::memcpy(&across_opp_moves, Vertical ? lb.row_lanes[O] : lb.col_lanes[O], sizeof(Lane16));
  const int from_own = S == WHITE ? from_white : from_black;
  const int from_opp = S == WHITE ? from_black : from_white;
  const Lane16 own_moves = own_sum - across_own_moves +
                           (zero + static_cast<int16_t>(lb.total[S] + from_own - along_own_moves));
  const Lane16 opp_moves = opp_sum - across_opp_moves +
                           (zero + static_cast<int16_t>(lb.total[O] + from_opp - along_opp_moves));
  const Lane16 most = (zero + static_cast<int16_t>(kMostMoves));
  Lane16 white = S == WHITE ? own_moves : opp_moves;
  Lane16 black = S == WHITE ? opp_moves : own_moves;
  white = white < most ? white : most;
  black = black < most ? black : most;
  std::memcpy(whites, &white, sizeof white);
  std::memcpy(blacks, &black, sizeof black);

  // The king's roads: the piece leaves its square for every lane alike; arriving, it may
  // close a road on the king's column (lanes above or below the king) or, on the king's
  // row, the road on its side.
  const Lane16 lane = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  const int16_t kr = static_cast<int16_t>(lb.king_row);
  const int16_t kc = static_cast<int16_t>(lb.king_col);
  const uint32_t col_pieces = lb.king_col_pieces ^ (c == kc ? Bit(r) : 0u);
  const uint32_t row_pieces = lb.king_row_pieces ^ (r == kr ? Bit(c) : 0u);
  const int up = (col_pieces & lb.road_up) == 0;
  const int down = (col_pieces & lb.road_down) == 0;
  const int left = (row_pieces & lb.road_left) == 0;
  const int right = (row_pieces & lb.road_right) == 0;
  Lane16 roads = (zero + static_cast<int16_t>(up + down + left + right));
  if constexpr (Vertical) {
    if (c == kc)
      roads -= ((lane < kr) & (zero + static_cast<int16_t>(up))) +
               ((lane > kr) & (zero + static_cast<int16_t>(down)));
    const int16_t side_road = static_cast<int16_t>(c < kc ? left : c > kc ? right : 0);
    roads -= (lane == kr) & (zero + side_road);
  } else {
    if (r == kr)
      roads -= ((lane < kc) & (zero + static_cast<int16_t>(left))) +
               ((lane > kc) & (zero + static_cast<int16_t>(right)));
    const int16_t side_road = static_cast<int16_t>(r < kr ? up : r > kr ? down : 0);
    roads -= (lane == kc) & (zero + side_road);
  }

  // BLACK's closeness: the man's term from its new square.
  Lane16 closeness = (zero + static_cast<int16_t>(lb.closeness));
  if constexpr (S == BLACK) {
    const Lane16 d_lane = Vertical ? lane - kr : lane - kc;
    const Lane16 d_line = d_lane < 0 ? -d_lane : d_lane;
    const int d_fixed = Vertical ? (c > kc ? c - kc : kc - c) : (r > kr ? r - kr : kr - r);
    const Lane16 d = d_line + static_cast<int16_t>(d_fixed);
    const int16_t fixed_on_line = static_cast<int16_t>(d_fixed == 0 ? -1 : 0);
    const Lane16 on_line = (d_line == 0) | (zero + fixed_on_line);
    const Lane16 term = d == 1 ? (zero + static_cast<int16_t>(1000))
                               : (zero + static_cast<int16_t>(280)) - d * 10 -
                                     (on_line & (zero + static_cast<int16_t>(500)));
    closeness += term - static_cast<int16_t>(from_closeness);
  }

  // The score from the view of O, as ScoreFromParts gives it: with a road open, a BLACK
  // value below -1 only takes the difference past the limit it is cut to.
  const int white_count = b.count[WHITE];
  const int black_count = b.count[BLACK];
  const Lane16 closed = roads == 0;
  const Lane16 white_value =
      closed ? white + static_cast<int16_t>(10 * (16 * white_count - 9 * black_count))
             : (roads >= 2 ? (zero + static_cast<int16_t>(OPEN_ROADS_SCORE))
                           : (zero + static_cast<int16_t>(OPEN_ROAD_SCORE)));
  Lane16 black_value = black + closeness +
                       (closed & (zero + static_cast<int16_t>(16 * black_count - 9 * white_count)));
  black_value =
      closed ? black_value : (black_value < -1 ? (zero + static_cast<int16_t>(-1)) : black_value);
  Lane16 diff = O == WHITE ? white_value - black_value : black_value - white_value;
  const Lane16 limit = (zero + static_cast<int16_t>(WIN_SCORE - 1));
  diff = diff > limit ? limit : diff;
  diff = diff < -limit ? -limit : diff;
  const Lane16 value = -diff;
  std::memcpy(values, &value, sizeof value);
  // The leaves that better the best so far, by line (the lanes of other lines and of
  // captures never do): each lane's bit, the lanes' bits gathered in one word.
  const Lane16 lane_bit = {1,   2,   4,    8,    16,   32,   64,    128,
                           256, 512, 1024, 2048, 4096, 8192, 16384, static_cast<int16_t>(-32768)};
  const int16_t plain = static_cast<int16_t>(lines & ~captures);
  const Lane16 better = lane_bit & (zero + plain) & (value > static_cast<int16_t>(best));
  using Quads = uint64_t __attribute__((vector_size(32)));
  Quads quads;
  std::memcpy(&quads, &better, sizeof quads);
  uint64_t word = quads[0] | quads[1] | quads[2] | quads[3];
  word |= word >> 32;
  word |= word >> 16;
  beats = static_cast<uint32_t>(word & 0xFFFFu);
  capturing = captures;
}

// The leaf after a man of side S moves from (r, c) to (tr, tc) and takes the man on
// (cr, cc), scored from the node's lines as a move without a capture is: the lines the
// move and the capture change (the line moved along, the lines left and arrived on, the
// captured man's row and column) are counted anew from their digits.
template <int S>
int SearchMachine::State::CaptureLeaf(int r, int c, int tr, int tc, int cr, int cc,
                                      int& white_moves, int& black_moves) {
  constexpr int O = Opponent(S);
  using fast_board::kPow3;
  const Board& b = board;
  const LeafBase& lb = leaf_base;
  int moves[3] = {0, lb.total[WHITE], lb.total[BLACK]};
  for (uint32_t rows = Bit(r) | Bit(tr) | Bit(cr); rows != 0; rows &= rows - 1) {
    const int x = std::countr_zero(rows);
    const int gone = (x == r ? kPow3[c] : 0);
    const int come = (x == tr ? kPow3[tc] : 0);
    const int taken = (x == cr ? kPow3[cc] : 0);
    moves[S] += tables[lb.row_index[S][x] + 2 * (come - gone) - taken] - lb.row_moves[S][x];
    moves[O] += tables[lb.row_index[O][x] + come - gone - 2 * taken] - lb.row_moves[O][x];
  }
  for (uint32_t cols = Bit(c) | Bit(tc) | Bit(cc); cols != 0; cols &= cols - 1) {
    const int x = std::countr_zero(cols);
    const int gone = (x == c ? kPow3[r] : 0);
    const int come = (x == tc ? kPow3[tr] : 0);
    const int taken = (x == cc ? kPow3[cr] : 0);
    moves[S] += tables[lb.col_index[S][x] + 2 * (come - gone) - taken] - lb.col_moves[S][x];
    moves[O] += tables[lb.col_index[O][x] + come - gone - 2 * taken] - lb.col_moves[O][x];
  }
  const int white = std::min(moves[WHITE], kMostMoves);
  const int black = std::min(moves[BLACK], kMostMoves);
  white_moves = white;
  black_moves = black;
  const int kr = lb.king_row;
  const int kc = lb.king_col;
  uint32_t row_pieces = lb.king_row_pieces;
  uint32_t col_pieces = lb.king_col_pieces;
  if (r == kr) row_pieces ^= Bit(c);
  if (tr == kr) row_pieces ^= Bit(tc);
  if (cr == kr) row_pieces ^= Bit(cc);
  if (c == kc) col_pieces ^= Bit(r);
  if (tc == kc) col_pieces ^= Bit(tr);
  if (cc == kc) col_pieces ^= Bit(cr);
  const int roads = ((col_pieces & lb.road_up) == 0) + ((col_pieces & lb.road_down) == 0) +
                    ((row_pieces & lb.road_left) == 0) + ((row_pieces & lb.road_right) == 0);
  int closeness = lb.closeness;
  if constexpr (S == BLACK) {
    closeness +=
        fast_board::ClosenessTerm(tr, tc, kr, kc) - fast_board::ClosenessTerm(r, c, kr, kc);
  } else {
    closeness -= fast_board::ClosenessTerm(cr, cc, kr, kc);
  }
  int counts[3] = {0, b.count[WHITE], b.count[BLACK]};
  if (--counts[O] < 0) counts[O] = 0;
  return -ScoreFromParts(O, roads, white, black, closeness, counts[WHITE], counts[BLACK]);
}

// The leaf after a king move or a capture, made on the board and scored there.
template <int S>
int SearchMachine::State::BoardLeaf(int p, int fr, int fc, int tr, int tc, int& white_moves,
                                    int& black_moves) {
  const MoveRecord move{1, static_cast<int16_t>(fr), static_cast<int16_t>(fc),
                        static_cast<int16_t>(tr), static_cast<int16_t>(tc)};
  AfterMove(S, move, p);
  const Undo& u = undo[p];
  // Only the lines of the squares the move changed count anew.
  uint32_t rows = Bit(fr) | Bit(tr);
  uint32_t cols = Bit(fc) | Bit(tc);
  if (u.captured_row != 0) {
    rows |= Bit(u.captured_row);
    cols |= Bit(u.captured_col);
  }
  const LeafBase& lb = leaf_base;
  int white = lb.total[WHITE];
  int black = lb.total[BLACK];
  for (; rows != 0; rows &= rows - 1) {
    const int r = std::countr_zero(rows);
    white += RowMovesOf(WHITE, r) - lb.row_moves[WHITE][r];
    black += RowMovesOf(BLACK, r) - lb.row_moves[BLACK][r];
  }
  for (; cols != 0; cols &= cols - 1) {
    const int c = std::countr_zero(cols);
    white += ColMovesOf(WHITE, c) - lb.col_moves[WHITE][c];
    black += ColMovesOf(BLACK, c) - lb.col_moves[BLACK][c];
  }
  white_moves = std::min(white, kMostMoves);
  black_moves = std::min(black, kMostMoves);
  const int value = -EvaluateLeaf(board, rules, Opponent(S), white_moves, black_moves);
  fast_board::UndoMove(board, u);
  return value;
}

// The moves of the last interior ply, whose replies are leaves: walked piece by piece in
// the stream's order, each leaf scored from the node's lines without touching the board
// unless the move captures or is the king's.
template <int S>
void SearchMachine::State::FastLeafMoves(int p) {
  constexpr int O = Opponent(S);
  using fast_board::kPow3;
  const MoveStream& s = streams[p];
  SearchProgress& pr = progress;
  const LeafBase& lb = leaf_base;
  const Board& b = board;
  int best = pr.best[p];
  int lo = pr.lo[p];
  const int hi = pr.hi[p];
  int m = 0;
  uint32_t leaves = 0;
  int last_white = -1;
  int last_black = 0;
  // The leaves' evaluations and draws go into the count when the node ends (and before
  // the root's best is shown).
  const auto flush = [&] {
    pr.eval_count += leaves;
    pr.evaluations += leaves;
    random.Skip(leaf_draws * leaves);
    leaves = 0;
    pr.move_index[p] = static_cast<int16_t>(m);
    pr.lo[p] = static_cast<int16_t>(lo);
  };
  const auto finish = [&] {
    flush();
    if (last_white >= 0) {
      mobility[WHITE] = static_cast<int16_t>(last_white);
      mobility[BLACK] = static_cast<int16_t>(last_black);
    }
  };
  for (int i = 1; i <= rules.rows; ++i) {
    const int r = At(s.row_order, i);
    const uint32_t own = b.side_row[S][r];
    if (own == 0) continue;
    for (uint32_t at = s.col_position.Positions(own); at != 0; at &= at - 1) {
      const int c = At(s.col_order, std::countr_zero(at) + 1);
      uint32_t vertical = 0, horizontal = 0, target_rows = 0, target_cols = 0;
      PieceTargets(s, b, rules, r, c, vertical, horizontal, target_rows, target_cols);
      const bool king = (b.king_row[r] >> c & 1u) != 0;
      // What every move of the piece one way shares: the line it leaves.
      int row_left[3] = {}, col_left[3] = {};
      if (vertical != 0) {
        row_left[S] = tables[lb.row_index[S][r] - 2 * kPow3[c]] - lb.row_moves[S][r];
        row_left[O] = tables[lb.row_index[O][r] - kPow3[c]] - lb.row_moves[O][r];
      }
      if (horizontal != 0) {
        col_left[S] = tables[lb.col_index[S][c] - 2 * kPow3[r]] - lb.col_moves[S][c];
        col_left[O] = tables[lb.col_index[O][c] - kPow3[r]] - lb.col_moves[O][c];
      }
      const int from_closeness =
          S == BLACK ? fast_board::ClosenessTerm(r, c, lb.king_row, lb.king_col) : 0;
      // A move on the throne's or the king's lines may change who reaches the throne or
      // the king's roads.
      const bool piece_watched = ((lb.watched_rows >> r | lb.watched_cols >> c) & 1u) != 0;
      for (int way = 0; way < 2; ++way) {
        uint32_t targets = way == 0 ? vertical : horizontal;
        if (S == WHITE && king && targets != 0) KingMoveCloseness(way == 0);
        // After the node's first leaf (scored alone, as most nodes of the opening cut
        // there), a man's moves one way are scored together in vector lanes.
        bool in_lanes = false;
        alignas(32) int16_t lane_value[16], lane_white[16], lane_black[16];
        uint32_t capturing = 0;
        if (targets != 0 && !king && m > 0) {
          uint32_t beats = 0;
          if (way == 0) {
            LaneLeaves<S, true>(r, c, target_rows, row_left[WHITE], row_left[BLACK], from_closeness,
                                best, lane_value, lane_white, lane_black, capturing, beats);
          } else {
            LaneLeaves<S, false>(r, c, target_cols, col_left[WHITE], col_left[BLACK],
                                 from_closeness, best, lane_value, lane_white, lane_black,
                                 capturing, beats);
          }
          in_lanes = true;
          if (capturing == 0) {
            // Only the leaves that better the best as the piece's moves began can better
            // it (or cut off): those are taken in the stream's order, the leaves between
            // them counted together, and the last one scored leaves its move counts.
            const uint64_t order = way == 0 ? s.target_row_order : s.target_col_order;
            const OrderMap& places = way == 0 ? s.target_row_position : s.target_col_position;
            uint32_t unscored = targets;
            for (uint32_t ahead = places.Positions(beats); ahead != 0; ahead &= ahead - 1) {
              const int k = std::countr_zero(ahead) + 1;
              const int line = At(order, k);
              const int value = lane_value[line];
              if (value <= best) continue;
              const uint32_t upto = unscored & ((2u << (k - 1)) - 1);
              const int n = std::popcount(upto);
              unscored &= ~upto;
              m += n;
              leaves += static_cast<uint32_t>(n);
              best = value;
              pr.best[p] = static_cast<int16_t>(best);
              const int tr = way == 0 ? line : r;
              const int tc = way == 0 ? c : line;
              const MoveRecord move{1, static_cast<int16_t>(r), static_cast<int16_t>(c),
                                    static_cast<int16_t>(tr), static_cast<int16_t>(tc)};
              if (p == 1) flush();  // the root's best is shown with the progress up to date
              RecordBest(p, move, m);
              if (best >= hi) {
                last_white = lane_white[line];
                last_black = lane_black[line];
                finish();
                pr.value[p] = static_cast<int16_t>(best);
                return;
              }
              if (best > lo) lo = best;
            }
            const int n = std::popcount(unscored);
            m += n;
            leaves += static_cast<uint32_t>(n);
            const int i = At(order, std::bit_width(targets));
            last_white = lane_white[i];
            last_black = lane_black[i];
            continue;
          }
        }
        for (; targets != 0; targets &= targets - 1) {
          const int k = std::countr_zero(targets) + 1;
          const int tr = way == 0 ? At(s.target_row_order, k) : r;
          const int tc = way == 0 ? c : At(s.target_col_order, k);
          ++m;
          int white = 0, black = 0, value = 0;
          const bool captures =
              in_lanes ? (capturing >> (way == 0 ? tr : tc) & 1u) != 0
                       : ((lb.capture_row[tr] >> tc | lb.capture_col[tc] >> tr) & 1u) != 0;
          // Without the option a king move captures nothing.
          const bool may_capture = captures && (!king || rules.king_assists);
          if (may_capture && !king) {
            // A man's capture of a man comes first (along the row, the lower side first,
            // then along the column); otherwise the king may be taken, which the board
            // decides.
            const int cc = (lb.man_below_row[tr] >> tc & 1u)   ? tc - 1
                           : (lb.man_above_row[tr] >> tc & 1u) ? tc + 1
                                                               : tc;
            const int cr = cc != tc                            ? tr
                           : (lb.man_below_col[tc] >> tr & 1u) ? tr - 1
                           : (lb.man_above_col[tc] >> tr & 1u) ? tr + 1
                                                               : 0;
            value = cr != 0 ? CaptureLeaf<S>(r, c, tr, tc, cr, cc, white, black)
                            : BoardLeaf<S>(p, r, c, tr, tc, white, black);
          } else if (may_capture || (king && S == BLACK)) {
            value = BoardLeaf<S>(p, r, c, tr, tc, white, black);
          } else if (king) {
            value = way == 0 ? FastLeaf<S, true, true>(r, c, tr, tc, row_left[WHITE],
                                                       row_left[BLACK], 0, true, white, black)
                             : FastLeaf<S, false, true>(r, c, tr, tc, col_left[WHITE],
                                                        col_left[BLACK], 0, true, white, black);
          } else if (m > 1) {
            if (!in_lanes) {
              uint32_t beats = 0;
              if (way == 0) {
                LaneLeaves<S, true>(r, c, target_rows, row_left[WHITE], row_left[BLACK],
                                    from_closeness, best, lane_value, lane_white, lane_black,
                                    capturing, beats);
              } else {
                LaneLeaves<S, false>(r, c, target_cols, col_left[WHITE], col_left[BLACK],
                                     from_closeness, best, lane_value, lane_white, lane_black,
                                     capturing, beats);
              }
              in_lanes = true;
            }
            const int i = way == 0 ? tr : tc;
            value = lane_value[i];
            white = lane_white[i];
            black = lane_black[i];
          } else if (way == 0) {
            const bool watched = piece_watched || ((lb.watched_rows >> tr) & 1u) != 0;
            value = FastLeaf<S, true, false>(r, c, tr, tc, row_left[WHITE], row_left[BLACK],
                                             from_closeness, watched, white, black);
          } else {
            const bool watched = piece_watched || ((lb.watched_cols >> tc) & 1u) != 0;
            value = FastLeaf<S, false, false>(r, c, tr, tc, col_left[WHITE], col_left[BLACK],
                                              from_closeness, watched, white, black);
          }
          ++leaves;
          last_white = white;
          last_black = black;
          // Strictly better only: of equal values the first move tried stays best.
          if (value > best) {
            best = value;
            pr.best[p] = static_cast<int16_t>(best);
            const MoveRecord move{1, static_cast<int16_t>(r), static_cast<int16_t>(c),
                                  static_cast<int16_t>(tr), static_cast<int16_t>(tc)};
            if (p == 1) flush();  // the root's best is shown with the progress up to date
            RecordBest(p, move, m);
          }
          if (best >= hi) {
            finish();
            pr.value[p] = static_cast<int16_t>(best);
            return;
          }
          if (best > lo) lo = best;
        }
      }
    }
  }
  finish();
  pr.value[p] = static_cast<int16_t>(best);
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
  if (p + 1 == pr.depth_limit) {
    // A node shown step by step keeps no counts: its replies count their own lines.
    parent_lines_ply = showing ? -1 : p;
    if (!showing) CountAllLines(parent_lines);
  }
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
    fast_board::UndoMove(board, undo[p]);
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

// A node of the last interior ply, whose replies are leaves, from its move generation to
// its value; false when it has more moves than a list holds, which TryMoves walks instead.
template <int S>
[[gnu::always_inline]] inline bool SearchMachine::State::LeafNode(int p) {
  SearchProgress& pr = progress;
  StartStream(streams[p], S, rules, shuffle_plan, random);
  ComputeLeafBase<S>(p);
  const int count = leaf_base.total[S];
  const int listed = std::min(count, kMostMoves);
  pr.move_count[p] = static_cast<int16_t>(listed);
  SetMobility(S, listed);
  pr.hi[p] = static_cast<int16_t>(-pr.lo[p - 1]);
  pr.lo[p] = static_cast<int16_t>(-pr.hi[p - 1]);
  pr.best[p] = LOSS_SCORE;
  if (listed < 1) {
    pr.value[p] = LOSS_SCORE;
    return true;
  }
  if (count > kMostMoves) return false;
  // A node of leaves takes a microsecond or two: the keys are looked at once as it
  // starts, counted with the moves tried above it, and not between its leaves.
  pr.move_index[p] = 1;
  if (--poll_countdown < 0) {
    poll_countdown = kPollEvery - 1;
    Poll();
  }
  // A stop leaves the node with nothing scored.
  if (!stopped) FastLeafMoves<S>(p);
  return true;
}

// The nodes of leaves are nearly all of the search's work: they are built once for the
// processor's own instruction set (bit counts and scans, BMI2 shifts, AVX2 or AVX-512
// lanes) and once for any x86-64, and the program takes the one its processor has.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VELMORAN_LEAF_NODE_CLONES \
  __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default"), flatten))
#else
#define VELMORAN_LEAF_NODE_CLONES __attribute__((flatten))
#endif

VELMORAN_LEAF_NODE_CLONES bool SearchMachine::State::WhiteLeafNode(int p) {
  return LeafNode<WHITE>(p);
}

VELMORAN_LEAF_NODE_CLONES bool SearchMachine::State::BlackLeafNode(int p) {
  return LeafNode<BLACK>(p);
}

#undef VELMORAN_LEAF_NODE_CLONES

void SearchMachine::State::SearchNode(int p) {
  if (stopped) return;
  SearchProgress& pr = progress;
  pr.ply = p;
  if (showing) {
    observer->LevelChanged(pr, p, Cells());
    Refresh();
  }
  const int side = pr.side[p];
  const bool leaves = p == pr.depth_limit;
  const bool fast = leaves && !showing && !recount_kings && KingOnBoardOffEdge(board, rules) &&
                    (side == WHITE || side == BLACK);
  if (!fast || !(side == WHITE ? WhiteLeafNode(p) : BlackLeafNode(p))) {
    // The stream of a node of leaves with too many moves is started already.
    if (!fast) StartStream(streams[p], side, rules, shuffle_plan, random);
    const int count = fast_board::CountMoves(board, rules, side);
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
    observer->LevelChanged(pr, p - 1, Cells());
    Refresh();
  }
}

void SearchMachine::State::SearchAll() {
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

SearchMachine::SearchMachine() : state_(std::make_unique<State>()) {}
SearchMachine::~SearchMachine() = default;

SearchOutcome SearchMachine::Run(const SearchSetup& setup, SearchObserver& observer) {
  State& s = *state_;
  s.rules = fast_board::MakeRules(setup.rows, setup.cols, setup.throne_row, setup.throne_col,
                                  setup.king_assists);
  s.shuffle_plan = MakeShufflePlan(setup.rows, setup.cols);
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
