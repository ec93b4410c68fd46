// The rules' hot path, the fast code against the literal twin, on a fixed set of middle-game
// positions from random play: move generation at an interior node, both sides' leaf
// mobility, the leaf score, the leaf work together, and a make/undo (make/restore) pair. Each
// position sits at a level of its own, so one pass visits them all without set-up.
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

// Levels 1..11 each hold one of the positions.
void SpreadOverLevels() {
  const auto& positions = Positions();
  ResetGameState();
  SeedRandom(1);
  for (int level = 1; level < LEVELS; ++level) {
    const Prepared& p = positions[(level - 1) % positions.size()];
    Game.BoardStack[level] = p.board;
    Game.LevelSide[level] = p.side;
  }
  Game.Mobility = {0, 40, 60};
}

template <class Work>
void EveryLevel(benchmark::State& state, Work work) {
  SpreadOverLevels();
  for (auto _ : state)
    for (int level = 1; level < LEVELS; ++level) work(level);
  state.SetItemsProcessed(state.iterations() * (LEVELS - 1));
}

void BM_GenerateMoves(benchmark::State& s) {
  EveryLevel(s, [](int l) {
    GenerateMoves(l);
    benchmark::DoNotOptimize(Game.MoveList[l][1]);
  });
}
void BM_GenerateMovesTwin(benchmark::State& s) {
  EveryLevel(s, [](int l) {
    twin::GenerateMoves(l);
    benchmark::DoNotOptimize(Game.MoveList[l][1]);
  });
}

void BM_LeafMobility(benchmark::State& s) {
  EveryLevel(s, [](int l) {
    benchmark::DoNotOptimize(CountLegalMoves(l, 1) + CountLegalMoves(l, 2));
  });
}
void BM_LeafMobilityTwin(benchmark::State& s) {
  EveryLevel(s, [](int l) {
    benchmark::DoNotOptimize(twin::CountLegalMoves(l, 1) + twin::CountLegalMoves(l, 2));
  });
}

// The fast board of each level, as the search holds its one board.
std::vector<fast_board::Board> LevelBoards() {
  std::vector<fast_board::Board> boards(LEVELS);
  for (int level = 1; level < LEVELS; ++level) boards[level] = LevelBoard(level);
  return boards;
}

int FastLeaf(std::vector<fast_board::Board>& boards, const fast_board::Rules& rules, int l) {
  return EvaluateLeaf(boards[l], rules, Game.LevelSide[l], Game.Mobility[Side::WHITE],
                      Game.Mobility[Side::BLACK]);
}

void BM_EvaluateLeaf(benchmark::State& s) {
  SpreadOverLevels();
  auto boards = LevelBoards();
  const fast_board::Rules rules = GameRules();
  EveryLevel(s, [&](int l) {
    boards[l].closeness_known = false;  // counted afresh, as the twin does
    benchmark::DoNotOptimize(FastLeaf(boards, rules, l));
  });
}
void BM_EvaluateLeafTwin(benchmark::State& s) {
  EveryLevel(s, [](int l) { benchmark::DoNotOptimize(twin::EvaluateLeaf(l)); });
}

// What the search does at a leaf: both mobilities, then the score.
void BM_LeafWork(benchmark::State& s) {
  SpreadOverLevels();
  auto boards = LevelBoards();
  const fast_board::Rules rules = GameRules();
  RandomSource random;
  EveryLevel(s, [&](int l) {
    Game.Mobility[Side::WHITE] = static_cast<int16_t>(CountLegalMoves(boards[l], rules, 1, random));
    Game.Mobility[Side::BLACK] = static_cast<int16_t>(CountLegalMoves(boards[l], rules, 2, random));
    boards[l].closeness_known = false;
    benchmark::DoNotOptimize(FastLeaf(boards, rules, l));
  });
}
void BM_LeafWorkTwin(benchmark::State& s) {
  EveryLevel(s, [](int l) {
    Game.Mobility[Side::WHITE] = static_cast<int16_t>(twin::CountLegalMoves(l, 1));
    Game.Mobility[Side::BLACK] = static_cast<int16_t>(twin::CountLegalMoves(l, 2));
    benchmark::DoNotOptimize(twin::EvaluateLeaf(l));
  });
}

// A move made on a copy of the level below and taken back, as the search does. Odd
// levels hold the positions, the even level above each is its copy.
template <class Make, class Restore>
void MakeRestorePairs(benchmark::State& state, Make make, Restore restore) {
  const auto& positions = Positions();
  SpreadOverLevels();
  for (int level = 2; level < LEVELS; level += 2) CopyLevelDown(level);
  for (auto _ : state) {
    for (int level = 2; level < LEVELS; level += 2) {
      const MoveRecord& m = positions[(level - 2) % positions.size()].move;
      const int side = Game.LevelSide[level - 1];
      make(level, side, m.FromRow, m.FromCol, m.ToRow, m.ToCol);
      restore(level, m.FromRow, m.FromCol, m.ToRow, m.ToCol);
      benchmark::DoNotOptimize(Game.BoardStack[level][0][0]);
    }
  }
  state.SetItemsProcessed(state.iterations() * (LEVELS / 2 - 1));
}

// The fast board's make and undo, on one board per position.
void BM_MakeUndo(benchmark::State& state) {
  const auto& positions = Positions();
  SpreadOverLevels();
  auto boards = LevelBoards();
  const fast_board::Rules rules = GameRules();
  for (auto _ : state) {
    for (int level = 1; level < LEVELS; level += 2) {
      const MoveRecord& m = positions[(level - 1) % positions.size()].move;
      fast_board::Undo undo;
      fast_board::MakeMove(boards[level], rules, Game.LevelSide[level], m.FromRow, m.FromCol,
                           m.ToRow, m.ToCol, undo);
      fast_board::UndoMove(boards[level], undo);
      benchmark::DoNotOptimize(boards[level].count);
    }
  }
  state.SetItemsProcessed(state.iterations() * (LEVELS / 2));
}
void BM_MakeRestoreTwin(benchmark::State& s) {
  MakeRestorePairs(s, twin::MakeMove, twin::RestoreLevel);
}

// What every node pays first: its level copied from the one below, header recounted.
void BM_CopyLevelDown(benchmark::State& s) {
  SpreadOverLevels();
  for (auto _ : s) {
    CopyLevelDown(2);
    benchmark::DoNotOptimize(Game.BoardStack[2][0][1]);
  }
}
void BM_CopyLevelDownTwin(benchmark::State& s) {
  SpreadOverLevels();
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
