// The rules' hot path, product against the literal twin, on a fixed set of positions
// from random play: move generation at an interior node, both sides' leaf mobility,
// the leaf score, the leaf work together, and a make/restore pair.
#include <benchmark/benchmark.h>

#include <vector>

#include "player/evaluation.h"
#include "rules/make_move.h"
#include "rules/move_generation.h"
#include "rules/position.h"
#include "rules/random_source.h"
#include "shell/game_state.h"
#include "twin/literal_rules.h"
#include "twin/position_walk.h"

namespace velmoran {
namespace {

// Positions from 9 x 9 games, each with its level 1 ready and its first move listed.
struct Prepared {
  twin::WalkPosition position;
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
      if (Game.MoveCount(1) == 0) continue;
      out.push_back({p, Game.MoveList[1][1]});
      if (out.size() == 64) break;
    }
    return out;
  }();
  return prepared;
}

// Installs the positions in turn (untimed) and times a batch of 64 calls on each; level 2
// is a copy of level 1, as at a node of the search.
template <class Work>
void RunOver(benchmark::State& state, Work work) {
  const auto& positions = Positions();
  SeedRandom(1);
  size_t i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const Prepared& p = positions[i++ % positions.size()];
    twin::InstallPosition(p.position);
    CopyLevelDown(1);
    CopyLevelDown(2);
    state.ResumeTiming();
    for (int k = 0; k < 64; ++k) work(p);
  }
  state.SetItemsProcessed(state.iterations() * 64);
}

void BM_GenerateMoves(benchmark::State& s) {
  RunOver(s, [](const Prepared&) {
    GenerateMoves(1);
    benchmark::DoNotOptimize(Game.MoveList[1][1]);
  });
}
void BM_GenerateMovesTwin(benchmark::State& s) {
  RunOver(s, [](const Prepared&) {
    twin::GenerateMoves(1);
    benchmark::DoNotOptimize(Game.MoveList[1][1]);
  });
}

void BM_LeafMobility(benchmark::State& s) {
  RunOver(s, [](const Prepared&) {
    benchmark::DoNotOptimize(CountLegalMoves(2, 1) + CountLegalMoves(2, 2));
  });
}
void BM_LeafMobilityTwin(benchmark::State& s) {
  RunOver(s, [](const Prepared&) {
    benchmark::DoNotOptimize(twin::CountLegalMoves(2, 1) + twin::CountLegalMoves(2, 2));
  });
}

void BM_EvaluateLeaf(benchmark::State& s) {
  RunOver(s, [](const Prepared&) { benchmark::DoNotOptimize(EvaluateLeaf(2)); });
}
void BM_EvaluateLeafTwin(benchmark::State& s) {
  RunOver(s, [](const Prepared&) { benchmark::DoNotOptimize(twin::EvaluateLeaf(2)); });
}

// What the search does at a leaf: both mobilities, then the score.
void BM_LeafWork(benchmark::State& s) {
  RunOver(s, [](const Prepared&) {
    Game.Mobility[1] = static_cast<int16_t>(CountLegalMoves(2, 1));
    Game.Mobility[2] = static_cast<int16_t>(CountLegalMoves(2, 2));
    benchmark::DoNotOptimize(EvaluateLeaf(2));
  });
}
void BM_LeafWorkTwin(benchmark::State& s) {
  RunOver(s, [](const Prepared&) {
    Game.Mobility[1] = static_cast<int16_t>(twin::CountLegalMoves(2, 1));
    Game.Mobility[2] = static_cast<int16_t>(twin::CountLegalMoves(2, 2));
    benchmark::DoNotOptimize(twin::EvaluateLeaf(2));
  });
}

void BM_MakeRestore(benchmark::State& s) {
  RunOver(s, [](const Prepared& p) {
    const MoveRecord& m = p.move;
    MakeMove(2, Game.LevelSide[1], m.FromRow, m.FromCol, m.ToRow, m.ToCol);
    RestoreLevel(0, 2, m.FromRow, m.FromCol, m.ToRow, m.ToCol);
    benchmark::DoNotOptimize(Game.BoardStack[2][0][0]);
  });
}
void BM_MakeRestoreTwin(benchmark::State& s) {
  RunOver(s, [](const Prepared& p) {
    const MoveRecord& m = p.move;
    twin::MakeMove(2, Game.LevelSide[1], m.FromRow, m.FromCol, m.ToRow, m.ToCol);
    twin::RestoreLevel(0, 2, m.FromRow, m.FromCol, m.ToRow, m.ToCol);
    benchmark::DoNotOptimize(Game.BoardStack[2][0][0]);
  });
}

BENCHMARK(BM_GenerateMoves);
BENCHMARK(BM_GenerateMovesTwin);
BENCHMARK(BM_LeafMobility);
BENCHMARK(BM_LeafMobilityTwin);
BENCHMARK(BM_EvaluateLeaf);
BENCHMARK(BM_EvaluateLeafTwin);
BENCHMARK(BM_LeafWork);
BENCHMARK(BM_LeafWorkTwin);
BENCHMARK(BM_MakeRestore);
BENCHMARK(BM_MakeRestoreTwin);

}  // namespace
}  // namespace velmoran
