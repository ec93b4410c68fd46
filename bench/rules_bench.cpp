// The rules' hot path, the fast code against the literal twin, on a fixed set of middle-game
// positions from random play: move generation at an interior node, both sides' leaf
// mobility, the leaf score, the leaf work together, and a make/undo (make/restore) pair. Each
// position sits at a ply of its own, so one pass visits them all without set-up.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/game_state.h"
#include "core/random_source.h"
#include "play/game_position.h"
#include "play/working_levels.h"
#include "rules/fast_board.h"
#include "rules/move_generation.h"
#include "search/evaluation.h"
#include "twin/literal_rules.h"
#include "twin/position_walk.h"

namespace velmoran {
namespace {

// Undecided 9 x 9 positions with at least one legal move, each with its first move.
struct Prepared {
  Position board;
  int16_t side;
  MoveRecord move;
};

const std::vector<Prepared>& Positions() {
  static const std::vector<Prepared> prepared = [] {
    std::vector<Prepared> out;
    ResetGameState();
    SeedRandom(99);
    for (const auto& p : twin::RandomWalkPositions(400, 4242, false)) {
      twin::InstallPosition(p);
      const int kr = Game.BoardStack[0][0][KING_ROW];
      const int kc = Game.BoardStack[0][0][KING_COL];
      if (kr <= 1 || kr >= 9 || kc <= 1 || kc >= 9) continue;  // decided: no work to time
      CopyLevelDown(1);
      GenerateMoves(1);
      if (Game.MoveCount(1) == 0 || p.board[0][BLACK_COUNT] < 10) continue;
      out.push_back({Game.BoardStack[1], p.side_to_move, Game.MoveList[1][1]});
      if (out.size() == 11) break;
    }
    return out;
  }();
  return prepared;
}

// Plies 1..11 each hold one of the positions.
void SpreadOverPlies() {
  const auto& positions = Positions();
  ResetGameState();
  SeedRandom(1);
  for (int ply = 1; ply < PLIES; ++ply) {
    const Prepared& p = positions[(ply - 1) % positions.size()];
    Game.BoardStack[ply] = p.board;
    Game.LevelSide[ply] = p.side;
  }
  Game.Mobility = {0, 40, 60};
}

template <class Work>
void EveryPly(benchmark::State& state, Work work) {
  SpreadOverPlies();
  for (auto _ : state)
    for (int ply = 1; ply < PLIES; ++ply) work(ply);
  state.SetItemsProcessed(state.iterations() * (PLIES - 1));
}

void BM_GenerateMoves(benchmark::State& s) {
  EveryPly(s, [](int l) {
    GenerateMoves(l);
    benchmark::DoNotOptimize(Game.MoveList[l][1]);
  });
}
void BM_GenerateMovesTwin(benchmark::State& s) {
  EveryPly(s, [](int l) {
    twin::GenerateMoves(l);
    benchmark::DoNotOptimize(Game.MoveList[l][1]);
  });
}

void BM_LeafMobility(benchmark::State& s) {
  EveryPly(s,
           [](int l) { benchmark::DoNotOptimize(CountLegalMoves(l, 1) + CountLegalMoves(l, 2)); });
}
void BM_LeafMobilityTwin(benchmark::State& s) {
  EveryPly(s, [](int l) {
    benchmark::DoNotOptimize(twin::CountLegalMoves(l, 1) + twin::CountLegalMoves(l, 2));
  });
}

// The fast board of each ply, as the search holds its one board.
std::vector<fast_board::Board> PlyBoards() {
  std::vector<fast_board::Board> boards(PLIES);
  for (int ply = 1; ply < PLIES; ++ply) boards[ply] = PlyBoard(ply);
  return boards;
}

int FastLeaf(std::vector<fast_board::Board>& boards, const fast_board::Rules& rules, int l) {
  return EvaluateLeaf(boards[l], rules, Game.LevelSide[l], Game.Mobility[Side::WHITE],
                      Game.Mobility[Side::BLACK]);
}

void BM_EvaluateLeaf(benchmark::State& s) {
  SpreadOverPlies();
  auto boards = PlyBoards();
  const fast_board::Rules rules = GameRules();
  EveryPly(s, [&](int l) {
    boards[l].closeness_known = false;  // counted afresh, as the twin does
    benchmark::DoNotOptimize(FastLeaf(boards, rules, l));
  });
}
void BM_EvaluateLeafTwin(benchmark::State& s) {
  EveryPly(s, [](int l) { benchmark::DoNotOptimize(twin::EvaluateLeaf(l)); });
}

// What the search does at a leaf: both mobilities, then the score.
void BM_LeafWork(benchmark::State& s) {
  SpreadOverPlies();
  auto boards = PlyBoards();
  const fast_board::Rules rules = GameRules();
  RandomSource random;
  EveryPly(s, [&](int l) {
    Game.Mobility[Side::WHITE] = static_cast<int16_t>(CountLegalMoves(boards[l], rules, 1, random));
    Game.Mobility[Side::BLACK] = static_cast<int16_t>(CountLegalMoves(boards[l], rules, 2, random));
    boards[l].closeness_known = false;
    benchmark::DoNotOptimize(FastLeaf(boards, rules, l));
  });
}
void BM_LeafWorkTwin(benchmark::State& s) {
  EveryPly(s, [](int l) {
    Game.Mobility[Side::WHITE] = static_cast<int16_t>(twin::CountLegalMoves(l, 1));
    Game.Mobility[Side::BLACK] = static_cast<int16_t>(twin::CountLegalMoves(l, 2));
    benchmark::DoNotOptimize(twin::EvaluateLeaf(l));
  });
}

// A move made on a copy of the ply below and taken back, as the search does. Odd
// plies hold the positions, the even ply above each is its copy.
template <class Make, class Restore>
void MakeRestorePairs(benchmark::State& state, Make make, Restore restore) {
  const auto& positions = Positions();
  SpreadOverPlies();
  for (int ply = 2; ply < PLIES; ply += 2) CopyLevelDown(ply);
  for (auto _ : state) {
    for (int ply = 2; ply < PLIES; ply += 2) {
      const MoveRecord& m = positions[(ply - 2) % positions.size()].move;
      const int side = Game.LevelSide[ply - 1];
      make(ply, side, m.FromRow, m.FromCol, m.ToRow, m.ToCol);
      restore(ply, m.FromRow, m.FromCol, m.ToRow, m.ToCol);
      benchmark::DoNotOptimize(Game.BoardStack[ply][0][0]);
    }
  }
  state.SetItemsProcessed(state.iterations() * (PLIES / 2 - 1));
}

// The fast board's make and undo, on one board per position.
void BM_MakeUndo(benchmark::State& state) {
  const auto& positions = Positions();
  SpreadOverPlies();
  auto boards = PlyBoards();
  const fast_board::Rules rules = GameRules();
  for (auto _ : state) {
    for (int ply = 1; ply < PLIES; ply += 2) {
      const MoveRecord& m = positions[(ply - 1) % positions.size()].move;
      fast_board::Undo undo;
      fast_board::MakeMove(boards[ply], rules, Game.LevelSide[ply], m.FromRow, m.FromCol, m.ToRow,
                           m.ToCol, undo);
      fast_board::UndoMove(boards[ply], undo);
      benchmark::DoNotOptimize(boards[ply].count);
    }
  }
  state.SetItemsProcessed(state.iterations() * (PLIES / 2));
}
void BM_MakeRestoreTwin(benchmark::State& s) {
  MakeRestorePairs(s, twin::MakeMove, twin::RestoreLevel);
}

// What every node pays first: its ply copied from the one below, header recounted.
void BM_CopyLevelDown(benchmark::State& s) {
  SpreadOverPlies();
  for (auto _ : s) {
    CopyLevelDown(2);
    benchmark::DoNotOptimize(Game.BoardStack[2][0][1]);
  }
}
void BM_CopyLevelDownTwin(benchmark::State& s) {
  SpreadOverPlies();
  for (auto _ : s) {
    twin::CopyLevelDown(2);
    benchmark::DoNotOptimize(Game.BoardStack[2][0][1]);
  }
}

BENCHMARK(BM_GenerateMoves);
BENCHMARK(BM_GenerateMovesTwin);
BENCHMARK(BM_LeafMobility);
BENCHMARK(BM_LeafMobilityTwin);
BENCHMARK(BM_EvaluateLeaf);
BENCHMARK(BM_EvaluateLeafTwin);
BENCHMARK(BM_LeafWork);
BENCHMARK(BM_LeafWorkTwin);
BENCHMARK(BM_MakeUndo);
BENCHMARK(BM_MakeRestoreTwin);
BENCHMARK(BM_CopyLevelDown);
BENCHMARK(BM_CopyLevelDownTwin);

}  // namespace
}  // namespace velmoran
