// DrawBoard runs at every search node while the search display is on, with the board's
// shape and palette built from the settings each time, as the search monitor does.
#include <benchmark/benchmark.h>

#include "core/game_state.h"
#include "display/board_display.h"
#include "platform/virtual/virtual_platform.h"
#include "play/game_board_view.h"
#include "play/game_palette.h"
#include "play/game_position.h"
#include "shell/palette.h"

namespace velmoran {
namespace {

void BM_DrawBoard(benchmark::State& state) {
  ResetGameState();
  VirtualPlatform vp;
  vp.Install();
  InitPalette();
  NewGamePosition();
  for (auto _ : state) {
    DrawBoard(GameBoardView(), GamePalette(), Game.GameBoard);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawBoard);

void BM_ShowBoardCopy(benchmark::State& state) {
  ResetGameState();
  VirtualPlatform vp;
  vp.Install();
  InitPalette();
  NewGamePosition();
  LoadGamePosition();
  for (auto _ : state) {
    ShowBoardCopy(GameBoardView(), GamePalette(), Game.BoardStack[0]);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ShowBoardCopy);

}  // namespace
}  // namespace velmoran
