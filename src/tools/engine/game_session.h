#pragma once
// The game as velmoran-engine plays it: the game-state record driven move by move
// through the game's own rules, without the screen. Positions are at a turn boundary:
// MoveNumber and RoundNumber already count the turn about to be played, as a game saved
// by the program holds them.
#include <array>
#include <string>
#include <vector>

#include "core/board.h"
#include "rules/game_outcome.h"

namespace velmoran {

// The machine layer the rules and the search run on in the tool: a virtual clock, a
// screen nobody sees, no keys, no sound. Installed once; later calls do nothing.
void InstallQuietMachine();

// A new game from the initial position, WHITE to move, with the rule option given.
void StartNewGame(bool king_assists);

// The position's figures, computed as the game computes them before a turn.
SideFigures CurrentFigures();
// The result by the game's own tests (DecideOutcome): the king on an edge wins for WHITE, a captured king
// for BLACK (BLACK when both would hold), and a side to move without a legal move loses,
// unless neither side can move, which is a draw.
GameOutcome CurrentOutcome();
// "WHITE to move", "WHITE wins: the king escaped", ...
std::string OutcomeText(const GameOutcome& outcome);

// The side to move's legal moves, sorted by from-row, from-column, to-row, to-column.
std::vector<MoveRecord> LegalMoves();
bool IsLegalGameMove(const MoveRecord& move);
// Plays a legal move for the side to move (as the game executes a chosen move), then
// hands the turn to the other side.
void PlayGameMove(const MoveRecord& move);

// What a move changes, kept to take it back.
struct GameSnapshot {
  Position board{};
  std::array<Position, 11> history{};
  int16_t side_to_move = 1;
  int16_t move_number = 1;
  int16_t round_number = 1;
  size_t moves_played = 0;  // of the game's move log
};
GameSnapshot TakeSnapshot();
void RestoreSnapshot(const GameSnapshot& snapshot);

}  // namespace velmoran
