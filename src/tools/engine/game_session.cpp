/*
 * Drives one game without a screen by changing the global Game record, so there is a single
 * session at a time. StartNewGame fills the record, PlayGameMove advances it by a turn, and the
 * outcome and move queries read the position it then holds. PlayGameMove does not test legality,
 * so callers ask IsLegalGameMove first or take the move from a trusted source such as the search.
 * Snapshots cover what a move changes, not the game's options.
 */
#include "tools/engine/game_session.h"

#include <algorithm>
#include <memory>
#include <tuple>

#include "core/game_state.h"
#include "platform/virtual/virtual_platform.h"
#include "play/execute_move.h"
#include "play/game_position.h"
#include "play/side_figures.h"
#include "play/working_levels.h"
#include "rules/history.h"
#include "search/evaluation.h"
#include "search/search_state.h"

namespace velmoran {
namespace {

constexpr int16_t kKeyboard = 1;

// The tool's settings, as its searches and sessions read them: nobody is the computer, no
// sound, no search display.
void QuietSettings() {
  // Entry 0 is a filler, as sides are numbered from 1.
  Game.PlayerType = {0, kKeyboard, kKeyboard};
  Game.SoundOn = false;
  Game.SearchDisplayMode = 0;
}

}  // namespace

void InstallQuietMachine() {
  // Static, so the installed machine lives until the program ends.
  static std::unique_ptr<VirtualPlatform> machine;
  if (machine) return;
  machine = std::make_unique<VirtualPlatform>();
  machine->Install();
}

void StartNewGame(bool king_assists) {
  Game.Rows = 9;
  Game.Cols = 9;
  NewGamePosition();
  // Row 0 of the board is not part of the playing area: it holds the king's square, which
  // NewGamePosition has to set before it is read here.
  Game.KingStartRow = Game.GameBoard[0][KING_ROW];
  Game.KingStartCol = Game.GameBoard[0][KING_COL];
  Game.KingAssists = king_assists;
  Game.FirstSide = WHITE;
  Game.SideToMove = WHITE;
  ClearHistory(Game.History, Game.Rows, Game.Cols);
  Game.DrawCountdown = false;
  Game.DrawCountdownSide = 0;
  Game.DrawDeadline = 0;
  Game.DrawPieceCounts = {};
  Game.GameTime = 0;
  Game.SideTime = {};
  Game.SideScore = {};
  // The counters of the first turn, as the turn loop sets them before it plays.
  Game.MoveNumber = 1;
  Game.RoundNumber = 1;
  StartMoveLog(Game.Moves, Game.GameBoard, Side::WHITE, 1, false);
}

SideFigures CurrentFigures() {
  ComputeSideFigures();
  return RecordedFigures(Game);
}

// No history is passed, so a repeated position does not end the game here; match play passes it.
GameOutcome CurrentOutcome() {
  const SideFigures figures = CurrentFigures();
  return DecideOutcome({.figures = &figures, .side_to_move = SideOfNumber(Game.SideToMove)});
}

std::string OutcomeText(const GameOutcome& outcome) {
  const std::string winner = outcome.winner == WHITE ? "WHITE" : "BLACK";
  switch (outcome.ending) {
    case GameEnding::KingEscaped:
      return "WHITE wins: the king escaped";
    case GameEnding::KingCaptured:
      return "BLACK wins: the king was captured";
    case GameEnding::NoMove:
      return winner + " wins: " + (outcome.winner == WHITE ? "BLACK" : "WHITE") +
             " has no legal move";
    case GameEnding::NeitherCanMove:
      return "draw: neither side can move";
    default:
      break;
  }
  return Game.SideToMove == BLACK ? "BLACK to move" : "WHITE to move";
}

std::vector<MoveRecord> LegalMoves() {
  PreparePlyOne();
  GenerateMoves(1);
  // The generated list starts at entry 1, hence the offset at both ends: three moves are entries 1
  // to 3.
  std::vector<MoveRecord> moves(Game.MoveList[1].begin() + 1,
                                Game.MoveList[1].begin() + 1 + Game.MoveCount(1));
  auto key = [](const MoveRecord& m) { return std::tuple(m.FromRow, m.FromCol, m.ToRow, m.ToCol); };
  std::sort(moves.begin(), moves.end(),
            [&](const MoveRecord& a, const MoveRecord& b) { return key(a) < key(b); });
  return moves;
}

// Ply one is prepared from the current position on every call, so the answer does not depend on an
// earlier search.
bool IsLegalGameMove(const MoveRecord& move) {
  PreparePlyOne();
  return IsLegalMove(1, Game.SideToMove, move.FromRow, move.FromCol, move.ToRow, move.ToCol);
}

void PlayGameMove(const MoveRecord& move) {
  QuietSettings();
  Game.ChosenMove = move;
  Game.ChosenMove.Valid = 1;
  ApplyChosenMove();
  Game.SideToMove = static_cast<int16_t>(Opponent(Game.SideToMove));
  ++Game.MoveNumber;
  // The round goes up when the turn returns to the side that began: with WHITE first, move 2 is
  // still round 1 and move 3 opens round 2.
  if (Game.SideToMove == Game.FirstSide) ++Game.RoundNumber;
}

GameSnapshot TakeSnapshot() {
  return {Game.GameBoard,  Game.History,     Game.SideToMove,
          Game.MoveNumber, Game.RoundNumber, Game.Moves.moves.size()};
}

void RestoreSnapshot(const GameSnapshot& snapshot) {
  Game.GameBoard = snapshot.board;
  Game.History = snapshot.history;
  Game.SideToMove = snapshot.side_to_move;
  Game.MoveNumber = snapshot.move_number;
  Game.RoundNumber = snapshot.round_number;
  // The log can only be cut back, so a snapshot restores an earlier point of the same game, not a
  // later one.
  if (Game.Moves.moves.size() > snapshot.moves_played)
    Game.Moves.moves.resize(snapshot.moves_played);
}

}  // namespace velmoran
