#include "rules/perft.h"

#include <algorithm>
#include <array>
#include <memory>
#include <tuple>

#include "rules/move_generation.h"

namespace velmoran {
namespace {

using fast_board::Board;
using fast_board::Rules;

// One count on one board: a move list per depth, the game's random source as a copy.
struct Count {
  Board board;
  Rules rules;
  RandomSource random;
  std::array<MoveListSlots, PERFT_MAX_DEPTH + 1> lists{};

  // The game is over when the header puts the king on an edge or off the board.
  bool GameOver() const {
    const int kr = board.king_row_at;
    const int kc = board.king_col_at;
    return kr == 1 || kr == rules.rows || kc == 1 || kc == rules.cols || !rules.OnBoard(kr, kc);
  }

  // Sequences of `depth` moves with `side` to move; the last move is only counted.
  uint64_t From(int side, int depth) {
    if (depth == 0) return 1;
    if (GameOver()) return 0;
    if (depth == 1) return static_cast<uint64_t>(CountLegalMoves(board, rules, side, random));
    MoveListSlots& list = lists[depth];
    const int n = GenerateMoves(board, rules, side, random, list);
    uint64_t total = 0;
    for (int m = 1; m <= n; ++m) total += After(side, list[m], depth);
    return total;
  }

  uint64_t After(int side, const MoveRecord& mv, int depth) {
    fast_board::Undo undo;
    fast_board::MakeMove(board, rules, side, mv.FromRow, mv.FromCol, mv.ToRow, mv.ToCol, undo);
    const uint64_t total = From(Opponent(side), depth - 1);
    fast_board::UndoMove(board, undo);
    return total;
  }
};

std::unique_ptr<Count> StartCount(const Board& board, const Rules& rules,
                                  const RandomSource& random) {
  auto count = std::make_unique<Count>();
  count->rules = rules;
  count->board = board;
  count->random = random;
  return count;
}

}  // namespace

uint64_t Perft(const Board& board, const Rules& rules, Side side, RandomSource& random, int depth) {
  const auto count = StartCount(board, rules, random);
  const uint64_t total = count->From(SideNumber(side), depth);
  random = count->random;
  return total;
}

std::vector<PerftBranch> PerftDivide(const Board& board, const Rules& rules, Side side,
                                     RandomSource& random, int depth,
                                     const std::function<void(size_t, size_t)>& counted) {
  // The fast board keeps its pieces by the side's number.
  const int mover = SideNumber(side);
  const auto count = StartCount(board, rules, random);
  std::vector<PerftBranch> branches;
  if (depth < 1 || count->GameOver()) return branches;
  MoveListSlots& list = count->lists[0];
  const int n = GenerateMoves(count->board, count->rules, mover, count->random, list);
  std::vector<MoveRecord> moves(list.begin() + 1, list.begin() + 1 + n);
  auto key = [](const MoveRecord& m) { return std::tuple(m.FromRow, m.FromCol, m.ToRow, m.ToCol); };
  std::sort(moves.begin(), moves.end(),
            [&](const MoveRecord& a, const MoveRecord& b) { return key(a) < key(b); });
  for (const MoveRecord& mv : moves) {
    branches.push_back({mv, count->After(mover, mv, depth)});
    if (counted) counted(branches.size(), moves.size());
  }
  random = count->random;
  return branches;
}

}  // namespace velmoran
