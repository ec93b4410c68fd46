// The saved game written and read back: the whole file, as at exit and at start-up.
#include <benchmark/benchmark.h>

#include "core/game_state.h"
#include "play/game_position.h"
#include "shell/saved_game.h"

namespace velmoran {
namespace {

void BM_WriteSavedGame(benchmark::State& state) {
  ResetGameState();
  NewGamePosition();
  for (auto _ : state) benchmark::DoNotOptimize(WriteSavedGameText());
}
BENCHMARK(BM_WriteSavedGame);

void BM_ReadSavedGame(benchmark::State& state) {
  ResetGameState();
  NewGamePosition();
  const std::string text = WriteSavedGameText();
  for (auto _ : state) benchmark::DoNotOptimize(ReadSavedGameText(text).ok);
}
BENCHMARK(BM_ReadSavedGame);

}  // namespace
}  // namespace velmoran
