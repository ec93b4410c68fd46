/*
 * Undoes moves by restoring snapshots of the game taken at move prompts. NotePromptState stacks
 * them by the length of the move log, with no length held twice, so the lengths rise from bottom
 * to top. TakeBack drops the snapshots that are not older than the present position and restores
 * the one then on top, first the game record and then the screen, because the drawing reads the
 * record. It also sets a flag that TakenBack hands to the turn once.
 */
#include "play/take_back.h"

#include <array>
#include <vector>

#include "core/game_state.h"
#include "core/random_source.h"
#include "display/board_display.h"
#include "display/kept_cells.h"
#include "display/last_move.h"
#include "display/side_messages.h"
#include "display/side_score_panel.h"
#include "platform/system.h"
#include "platform/text_screen.h"
#include "play/draw_countdown.h"
#include "play/game_board_drawing.h"
#include "play/game_board_view.h"
#include "play/game_palette.h"
#include "play/ponder.h"
#include "play/side_figures.h"
#include "search/evaluation.h"

namespace velmoran {
namespace {

// What a person's prompt had: every value of the game that a move, a turn or the clock
// changes, and the two message lines as they read.
struct PromptState {
  // Length of the move log at the prompt: it identifies the snapshot and is the length the log is
  // cut back to.
  size_t moves_played = 0;
  int16_t SideToMove = WHITE;
  int16_t MoveNumber = 0;
  int16_t RoundNumber = 0;
  bool DrawCountdown = false;
  int16_t DrawCountdownSide = 0;
  int16_t DrawDeadline = 0;
  std::array<int16_t, 3> DrawPieceCounts{};
  double GameTime = 0;
  BySide<double> SideTime{};
  BySide<double> MoveTime{};
  BySide<int16_t> Mobility{};
  BySide<int16_t> SideScore{};
  Position GameBoard{};
  std::array<Position, 11> History{};
  RandomSource random;
  BySide<KeptCells> message_lines;
};

std::vector<PromptState> noted;
bool taken_back = false;

KeptCells MessageLine(Side side) {
  const ScreenPlace place = SideMessagePosition(GameBoardView(), side);
  return KeptCells::Keep(place.line, place.col, place.line, TextScreen::COLS);
}

PromptState Now() {
  const GameState& g = Game;
  PromptState s;
  s.moves_played = g.Moves.moves.size();
  s.SideToMove = g.SideToMove;
  s.MoveNumber = g.MoveNumber;
  s.RoundNumber = g.RoundNumber;
  s.DrawCountdown = g.DrawCountdown;
  s.DrawCountdownSide = g.DrawCountdownSide;
  s.DrawDeadline = g.DrawDeadline;
  s.DrawPieceCounts = g.DrawPieceCounts;
  s.GameTime = g.GameTime;
  s.SideTime = g.SideTime;
  s.MoveTime = g.MoveTime;
  s.Mobility = g.Mobility;
  s.SideScore = g.SideScore;
  s.GameBoard = g.GameBoard;
  s.History = g.History;
  s.random = GameRandomSource();
  for (Side side : BOTH_SIDES) s.message_lines[side] = MessageLine(side);
  return s;
}

void PutBack(const PromptState& s) {
  GameState& g = Game;
  // TakeBack picks a snapshot with fewer moves than are played, so this resize only cuts the log's
  // end.
  g.Moves.moves.resize(s.moves_played);
  g.SideToMove = s.SideToMove;
  g.MoveNumber = s.MoveNumber;
  g.RoundNumber = s.RoundNumber;
  g.DrawOffered = false;
  g.DrawCountdown = s.DrawCountdown;
  g.DrawCountdownSide = s.DrawCountdownSide;
  g.DrawDeadline = s.DrawDeadline;
  g.DrawPieceCounts = s.DrawPieceCounts;
  g.GameTime = s.GameTime;
  g.SideTime = s.SideTime;
  g.MoveTime = s.MoveTime;
  g.Mobility = s.Mobility;
  g.SideScore = s.SideScore;
  g.GameBoard = s.GameBoard;
  g.History = s.History;
  // ChosenMove is not part of the snapshot, so the one left over from the moves taken back is
  // marked not valid.
  g.ChosenMove.Valid = 0;
  SetGameRandomSource(s.random);
}

void ShowPutBack(const PromptState& s) {
  GameState& g = Game;
  TextScreen& screen = sys::Screen();
  for (Side side : BOTH_SIDES) {
    const ScreenPlace place = SideMessagePosition(GameBoardView(), side);
    s.message_lines[side].PutBack(place.line, place.col);
  }
  DrawGameBoard();
  ShowGameLastMove();
  ShowGameCountdown();
  ShowSideScores(GameBoardView(), GamePalette(), SideScoreFigure(WHITE), SideScoreFigure(BLACK));
  screen.SetColour(g.NormalColour, g.BackgroundColour);
}

}  // namespace

// With snapshots at 0, 2 and 4 moves and 2 moves played, the one at 4 is dropped and the one at 2
// stays as first noted.
void NotePromptState() {
  const size_t played = Game.Moves.moves.size();
  while (!noted.empty() && noted.back().moves_played > played) noted.pop_back();
  if (!noted.empty() && noted.back().moves_played == played) return;
  noted.push_back(Now());
}

void ForgetPromptStates() {
  noted.clear();
  taken_back = false;
}

bool TakeBackPossible() {
  const GameState& g = Game;
  if (g.GameOver || !g.ClockRunning) return false;
  // In its last rounds a countdown is not to be escaped by playing them again.
  if (g.DrawCountdown && g.RoundNumber >= g.DrawDeadline) return false;
  const size_t played = g.Moves.moves.size();
  // At the first prompt noted, the only snapshot has the present count, so nothing can be taken
  // back.
  for (const PromptState& s : noted) {
    if (s.moves_played < played) return true;
  }
  return false;
}

bool TakeBack() {
  // Besides refusing, this check ensures that a snapshot with fewer moves exists, which the loop
  // below needs because it reads back() without testing for an empty stack. With snapshots at 0, 2
  // and 4 and 4 moves played, the one at 4 goes and the one at 2 is restored.
  if (!TakeBackPossible()) return false;
  const size_t played = Game.Moves.moves.size();
  while (noted.back().moves_played >= played) noted.pop_back();
  // The replies pondered so far were searched for the game as it went on.
  EndPondering();
  // The restored snapshot stays on the stack, so noting the same prompt again adds nothing.
  PutBack(noted.back());
  ShowPutBack(noted.back());
  taken_back = true;
  return true;
}

bool TakenBack() {
  const bool was = taken_back;
  taken_back = false;
  return was;
}

}  // namespace velmoran
