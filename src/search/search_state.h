#pragma once
// The computer player's search variables. They live for one ComputerTurn; only
// ChosenMove and ChosenMoveScore (in the game-state record) are read after it.
#include <array>
#include <cstdint>

#include "search/search_machine.h"
#include "search/search_observer.h"

namespace velmoran {

struct SearchState {
  // Per ply: the value of the position for the side to move there, the best value of the
  // moves tried so far, the window, the move being tried, the move most recently best.
  std::array<int16_t, PLIES> PlyValue{};
  std::array<int16_t, PLIES> PlyBest{};
  std::array<int16_t, PLIES> PlyLo{};
  std::array<int16_t, PLIES> PlyHi{};
  std::array<int16_t, PLIES> MoveIndex{};
  std::array<LineMove, PLIES> BestLine{};

  int16_t Ply = 0;         // 0 outside the search
  int16_t DepthLimit = 0;  // depth of the current iteration; a node below it is a leaf
  int16_t LastDepth = 0;   // SearchLevel + 1
  int16_t SearchLevel = 0;
  uint32_t EvalCount = 0;
  uint64_t EvalTotal = 0;  // EvalCount without its wrap, for the tool's rates
  int16_t KeyPollCountdown = 0;
};

extern SearchState Search;
// The search's variables and working streams as a freshly started program has them.
void ResetSearchState();

// The first iteration looks one ply ahead only; its result counts only when it is a
// forced result, so that a move that wins at once is played.
inline bool RootResultUsable(const SearchProgress& progress) {
  return progress.depth_limit != 1 || progress.best[1] == WIN_SCORE ||
         progress.best[1] == LOSS_SCORE;
}

}  // namespace velmoran
