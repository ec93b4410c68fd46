#include "rules/perft.h"

#include <algorithm>
#include <tuple>

#include "core/game_state.h"
#include "rules/make_move.h"
#include "rules/move_generation.h"
#include "rules/position.h"

namespace velmoran {
namespace {

// The game is over at a level when its header puts the king on an edge or off the board.
bool GameOverAt(int level) {
  const auto& header = Game.BoardStack[level][0];
  const int kr = header[KING_ROW];
  const int kc = header[KING_COL];
  return kr == 1 || kr == Game.Rows || kc == 1 || kc == Game.Cols || !IsOnBoard(kr, kc);
}

// Sequences of `depth` moves from the position on `level` with `side` to move. The
// moves are made on the level above, which is then put back from this one.
uint64_t CountFrom(int level, int side, int depth) {
  if (depth == 0) return 1;
  if (GameOverAt(level)) return 0;
  if (depth == 1) return static_cast<uint64_t>(CountLegalMoves(level, side));
  const int work = level + 1;
  CopyLevelDown(work);
  Game.LevelSide[work] = static_cast<int16_t>(side);
  GenerateMoves(work);
  uint64_t total = 0;
  const int n = Game.MoveCount(work);
  for (int m = 1; m <= n; ++m) {
    const MoveRecord mv = Game.MoveList[work][m];
    MakeMove(work, side, mv.FromRow, mv.FromCol, mv.ToRow, mv.ToCol);
    total += CountFrom(work, Opponent(side), depth - 1);
    RestoreLevel(work, mv.FromRow, mv.FromCol, mv.ToRow, mv.ToCol);
  }
  return total;
}

}  // namespace

uint64_t Perft(int depth) {
  LoadGamePosition();
  return CountFrom(0, Game.SideToMove, depth);
}

std::vector<PerftBranch> PerftDivide(int depth,
                                     const std::function<void(size_t, size_t)>& counted) {
  LoadGamePosition();
  std::vector<PerftBranch> branches;
  const int side = Game.SideToMove;
  if (depth < 1 || GameOverAt(0)) return branches;
  CopyLevelDown(1);
  Game.LevelSide[1] = static_cast<int16_t>(side);
  GenerateMoves(1);
  const int n = Game.MoveCount(1);
  std::vector<MoveRecord> moves(Game.MoveList[1].begin() + 1, Game.MoveList[1].begin() + 1 + n);
  auto key = [](const MoveRecord& m) { return std::tuple(m.FromRow, m.FromCol, m.ToRow, m.ToCol); };
  std::sort(moves.begin(), moves.end(),
            [&](const MoveRecord& a, const MoveRecord& b) { return key(a) < key(b); });
  for (const MoveRecord& mv : moves) {
    MakeMove(1, side, mv.FromRow, mv.FromCol, mv.ToRow, mv.ToCol);
    branches.push_back({mv, CountFrom(1, Opponent(side), depth - 1)});
    RestoreLevel(1, mv.FromRow, mv.FromCol, mv.ToRow, mv.ToCol);
    if (counted) counted(branches.size(), moves.size());
  }
  return branches;
}

}  // namespace velmoran
