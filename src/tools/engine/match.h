#pragma once
// Matches between two levels of the computer player: independent games, each fixed by
// the match seed and its number, so that the results do not depend on how many workers
// play them.
#include <cstdint>
#include <string>

#include "core/side.h"
#include "tools/engine/game_record.h"

namespace velmoran {

struct MatchSettings {
  int level_a = 1;
  int level_b = 2;
  int games = 2;
  uint64_t seed = 1;
  int max_rounds = 200;
  bool king_assists = false;
};

enum class MatchEnding {
  KingEscaped,
  KingCaptured,
  NoMove,
  NeitherCanMove,
  Repetition,
  RoundLimit
};
inline constexpr int MATCH_ENDINGS = 6;
const char* MatchEndingName(MatchEnding ending);

struct MatchGame {
  int index = 0;   // 0-based; level A plays WHITE in the even games
  int winner = 0;  // 1 WHITE, 2 BLACK, 0 a draw
  MatchEnding ending = MatchEnding::RoundLimit;
  int rounds = 0;
  BySide<int> moves{};
  BySide<double> seconds{};  // time spent searching
  GameRecord record;
};

int WhiteLevel(const MatchSettings& settings, int index);
int BlackLevel(const MatchSettings& settings, int index);

// Plays game `index` of the match in this process. A game ends when the game's rules
// decide it, as a draw when a position repeats one of the nine before it (as a game of
// two computers does), and as a draw once `max_rounds` rounds have passed.
MatchGame PlayMatchGame(const MatchSettings& settings, int index);

}  // namespace velmoran
