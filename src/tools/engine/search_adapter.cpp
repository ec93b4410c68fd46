/*
 * Runs one timed search on the global Game record and gathers its result from Game and Search.
 * TimeSearch clears what an earlier search left, loads the position, seeds the random source and
 * hands a monitor to the search it was given. SearchGameMove installs the quiet machine first and
 * falls back on a generated move when the search chose none.
 */
#include "tools/engine/search_adapter.h"

#include <chrono>

#include "core/game_state.h"
#include "core/random_source.h"
#include "play/game_position.h"
#include "play/game_search.h"
#include "play/search_monitor.h"
#include "play/working_levels.h"
#include "search/search_state.h"
#include "tools/engine/game_session.h"

namespace velmoran {
namespace {

// splitmix64's finaliser: every bit of the input moves every bit of the output.
uint64_t Mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

}  // namespace

// For a fixed base, seeds differ whenever only a or only b differs, since each Mix step can be
// undone. The nesting also gives the two numbers different roles, so game 1, move 2 is not treated
// like game 2, move 1.
uint64_t DerivedSeed(uint64_t base, uint64_t a, uint64_t b) {
  return Mix(Mix(Mix(base) ^ a) ^ b);
}

SearchedMove TimeSearch(int level, uint64_t seed,
                        const std::function<void(SearchObserver&)>& search) {
  Game.Level = static_cast<int16_t>(level);
  Game.SearchDisplayMode = 0;
  Game.StopSearch = false;
  Game.QuitRequested = false;
  // A move left by an earlier search would otherwise be taken for this one's, as has_move is read
  // from ChosenMove.Valid.
  Game.ChosenMove = MoveRecord{};
  Game.ChosenMoveScore = 0;
  LoadGamePosition();
  SeedRandom(seed);
  const auto start = std::chrono::steady_clock::now();
  // The game's own monitor, on a screen nobody sees and a keyboard nobody types on.
  SearchMonitor monitor;
  search(monitor);
  SearchedMove out;
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  out.evaluations = Search.EvalTotal;
  out.has_move = Game.ChosenMove.Valid > 0;
  out.move = Game.ChosenMove;
  out.value = out.has_move ? Game.ChosenMoveScore : Search.PlyBest[1];
  return out;
}

SearchedMove SearchGameMove(int level, uint64_t seed) {
  InstallQuietMachine();
  SearchedMove out = TimeSearch(level, seed, SearchBestMove);
  if (!out.has_move) {
    // Level 1 is copied from level 0, and the move list starts at index 1. With an empty list
    // has_move stays false; the value stays the search's own either way.
    CopyLevelDown(1);
    GenerateMoves(1);
    if (Game.MoveCount(1) > 0) {
      out.has_move = true;
      out.move = Game.MoveList[1][1];
    }
  }
  return out;
}

}  // namespace velmoran
