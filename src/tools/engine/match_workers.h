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

// A game a worker did not finish, and why ("its worker was killed by signal 9 (Killed)");
// index -1 when workers could not be started at all.
struct MatchFailure {
  int index = -1;
  std::string why;
};

// What became of a match's games: every finished one (in order, without its record),
// and each failed worker's unfinished game. The games after a failed one in its
// worker's share are neither.
struct MatchPlayed {
  std::vector<MatchGame> games;
  std::vector<MatchFailure> failures;
};

// Plays every game of the match. The workers end with this process, whatever ends it.
MatchPlayed PlayMatchInWorkers(const MatchRun& run);

// DIR/game-0001.rec for the first game.
std::string MatchRecordPath(const std::string& dir, int index);

}  // namespace velmoran
