#pragma once
// Whether the game has ended, and how: the one decision that the turn loop, the draw
// dialogs and the analysis tool's games and matches share. It reads only what it is handed.
#include <array>
#include <cstdint>

#include "core/board.h"
#include "core/game_ending.h"
#include "core/side.h"
#include "rules/history.h"

namespace velmoran {

// Only a decided game scores +-32767: the king escaped, or captured.
inline constexpr int WIN_SCORE = 32767;
inline constexpr int LOSS_SCORE = -WIN_SCORE;

// Both sides' counts of legal moves and scores for a position, by side number.
struct SideFigures {
  std::array<int16_t, 3> mobility{};  // [WHITE], [BLACK]; [0] as given
  std::array<int16_t, 3> score{};
};

// A declined draw offer's countdown: the decliner's turn at the deadline round ends it.
struct DrawCountdown {
  bool running = false;
  int decliner = 0;  // 1 WHITE, 2 BLACK
  int deadline = 0;  // the round
};

// What the end is read from. A part left out is not looked at: the turn loop values the
// position before a turn and looks for a repetition after it.
struct GameFacts {
  const SideFigures* figures = nullptr;
  // A repeated position ends the game: between two computers, in a countdown, in the
  // tool's matches.
  const PositionHistory* history = nullptr;
  int rows = 9;  // the extent the history compares: rows 0..rows, columns 0..cols
  int cols = 9;
  DrawCountdown countdown{};
  Side side_to_move = Side::WHITE;  // whose turn it is, and in which round
  int round = 0;
};

struct GameOutcome {
  GameEnding ending = GameEnding::None;
  int winner = 0;  // 1 WHITE, 2 BLACK; 0 while the game goes on, or drawn
  bool Over() const { return ending != GameEnding::None; }
};

// First the position: a score of 32767 wins for its side (BLACK when both hold: the king
// captured); the side to move without a legal move loses, unless neither side can move, a
// draw. Then a repeated position (the newest equal to one of the nine before it) draws, and
// last the countdown's deadline.
GameOutcome DecideOutcome(const GameFacts& facts);

}  // namespace velmoran
