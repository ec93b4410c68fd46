#pragma once
// Playing the games of a match in worker processes, the results gathered in game order.
#include <functional>
#include <string>
#include <vector>

#include "tools/engine/match.h"

namespace velmoran {

struct MatchRun {
  MatchSettings settings;
  int workers = 1;
  std::string records;                            // a directory for the game records, or ""
  std::function<void(const MatchGame&)> on_game;  // each game as it ends, in any order
};

// Plays every game of the match; `games` holds them in order (without their records).
// Returns an error text, empty when every game was played.
std::string PlayMatchInWorkers(const MatchRun& run, std::vector<MatchGame>& games);

// DIR/game-0001.rec for the first game.
std::string MatchRecordPath(const std::string& dir, int index);

}  // namespace velmoran
