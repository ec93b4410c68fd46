#include "shell/main_loop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/game_state.h"
#include "core/random_source.h"
#include "dialogs/mouse.h"
#include "dialogs/prompts.h"
#include "dialogs/setup_questions.h"
#include "dialogs/sound_tone.h"
#include "display/board_display.h"
#include "display/last_move.h"
#include "display/number_fields.h"
#include "display/side_messages.h"
#include "platform/key_codes.h"
#include "platform/speaker.h"
#include "platform/system.h"
#include "play/computer_turn.h"
#include "play/draw_countdown.h"
#include "play/game_board_drawing.h"
#include "play/game_board_view.h"
#include "play/game_palette.h"
#include "play/game_position.h"
#include "play/human_move_entry.h"
#include "play/move_marks_setting.h"
#include "play/ponder.h"
#include "play/side_figures.h"
#include "play/side_scores.h"
#include "play/take_back.h"
#include "play/turn_pitches.h"
#include "rules/game_outcome.h"
#include "rules/history.h"
#include "search/evaluation.h"
#include "shell/closing_notice.h"
#include "shell/command_keys.h"
#include "shell/display_selection.h"
#include "shell/game_record_tags.h"
#include "shell/palette.h"
#include "shell/record_file.h"
#include "shell/saved_game.h"
#include "shell/saved_moves.h"
#include "shell/score_file.h"
#include "shell/settings_file.h"
#include "shell/status_rows.h"
#include "shell/title_screen.h"

namespace velmoran {
namespace {

inline constexpr const char* GAME_END_TUNE = "MBMLT255L64O3C>C<C>C<C>C<C>C<C";
inline constexpr double NEXT_GAME_WAIT_COMPUTERS = 60;
inline constexpr double NEXT_GAME_WAIT_PEOPLE = 600;
inline constexpr double MAX_SHOWN_GAME_TIME = 99 * 3600 + 59 * 60 + 59;

bool exiting = false;
// From the end of a game's last turn until its result is counted and saved.
bool game_ending = false;

void DisableEverything() {
  sys::EnableClockEvent(false);
  sys::SetAllCommandKeys(sys::KeyState::Disabled);
}

// A request from outside (a signal, Ctrl+C, the terminal gone) is a confirmed quit: at
// the next turn boundary during a game (every wait on the way returns at once), after
// the result is counted when a game is ending, else at once.
void QuitFromOutside() {
  if (exiting) return;
  Game.QuitRequested = true;
  if (!Game.ClockRunning && !game_ending) ExitProgram();
}

// Counters stop at the highest number they hold instead of turning negative.
void CountUp(int16_t& counter) {
  if (counter < INT16_MAX) ++counter;
}

// Before the files are loaded there is nothing to save, and saving would write defaults
// over the player's files: a signal then ends the program at once.
void QuitDuringStartUp() {
  sys::EndProgram(0);
}

void StartUp(std::string_view command_line) {
  TextScreen& s = sys::Screen();
  s.SetColour(7, 0);
  s.SetBorder(0);
  sys::EnableClockEvent(false);
  sys::BindQuitEvent(QuitDuringStartUp);
  SeedRandom(static_cast<uint64_t>(std::llround(sys::TimeOfDay() * sys::TICKS_PER_SECOND)));
  GameState& g = Game;
  g.SearchDisplayMode = 0;
  g.ClockRunning = false;
  g.QuitRequested = false;
  g.MaxLevel = 9;
  g.NoMouse = HasOption(command_line, 'D');
  g.AltMonoPieces = HasOption(command_line, 'A');
  SelectDisplay(command_line);
  ShowTitleScreen(g.ColourMode, g.SoundOn, TITLE_LINE);
  MouseInit(g.NoMouse);
  InitPalette();
  InstallCommandKeys();
  LoadSettings();
  LoadMoveMarksSetting();
  g.Resumed = false;
  LoadSavedGame();
  g.Tally = {};
  LoadScores();
  g.GameNumber = 0;
  sys::BindQuitEvent(QuitFromOutside);
}

void ResetNewGameState() {
  GameState& g = Game;
  g.FirstSide = 1;
  g.SideToMove = g.FirstSide;
  g.RoundNumber = 0;
  g.MoveNumber = 0;
  ClearHistory(g.History, g.Rows, g.Cols);
  g.DrawCountdown = false;
  g.DrawCountdownSide = 0;
  g.DrawDeadline = 0;
  g.GameTime = 0;
  g.SideTime = {};
  StartMoveLog(g.Moves, g.GameBoard, SideOfNumber(g.SideToMove), 1, false);
  NoteGameStarted();
}

// Everything before the first turn of a game, the set-up questions included.
void GameStart() {
  GameState& g = Game;
  DisableEverything();
  sys::WaitMusicEnd();
  CountUp(g.GameNumber);
  g.ClockRunning = false;
  DrawFrame();
  sys::SetAllCommandKeys(sys::KeyState::Enabled);
  ShowTimeOfDay();
  sys::EnableClockEvent(true);

  const Palette palette = GamePalette();
  if (!g.Resumed) {
    const BoardSize size = SetBoardSize();
    g.Rows = static_cast<int16_t>(size.rows);
    g.Cols = static_cast<int16_t>(size.cols);
  }
  g.BothComputer = g.PlayerType[Side::WHITE] == CMP && g.PlayerType[Side::BLACK] == CMP;
  g.AskQuestions = g.GameNumber == 1 || !g.BothComputer;
  if (g.AskQuestions) AskHomeRow(palette, g.WhiteHomeAtBottom);
  if (!g.Resumed && g.AskQuestions) g.KingAssists = AskKingOption(palette, g.SoundOn);
  ShowKingOption(palette, g.KingAssists);
  if (!g.Resumed) {
    NewGamePosition();
    g.KingStartRow = g.GameBoard[0][KING_ROW];
    g.KingStartCol = g.GameBoard[0][KING_COL];
  }
  DrawGameBoard();
  ShowBoardCoordinates(GameBoardView(), GamePalette());

  sys::SetCommandKey(CommandKey::F7, sys::KeyState::Disabled);
  sys::SetCommandKey(CommandKey::F8, sys::KeyState::Disabled);
  if (g.AskQuestions) g.Level = static_cast<int16_t>(AskLevel(palette, g.SoundOn, g.MaxLevel));
  ShowLevel();
  sys::SetCommandKey(CommandKey::F8, sys::KeyState::Enabled);
  sys::SetCommandKey(CommandKey::F7, sys::KeyState::Enabled);

  g.StopSearch = false;
  g.QuitFromTurn = false;
  if (!g.Resumed) ResetNewGameState();
  ForgetPromptStates();
  ShowGameLastMove();
  ShowGameTime();
  ShowClocks();
  g.ClockRunning = true;
  g.GameOver = false;
  g.EndedBy = GameEnding::None;
}

void ShowTurnHeader() {
  const GameState& g = Game;
  TextScreen& s = sys::Screen();
  s.SetColour(g.NormalColour, g.BackgroundColour);
  s.Locate(1, 1);
  s.Print("GAME:" + NumberField(g.GameNumber, 5) + "  ROUND:" + NumberField(g.RoundNumber, 5) +
          "  MOVE:" + NumberField(g.MoveNumber, 5) + "  PLAYER: ");
  const bool white = SideOfNumber(g.SideToMove) == Side::WHITE;
  s.SetColour(white ? g.WhiteColour : g.BlackColour, g.BackgroundColour);
  s.Print(white ? "WHITE" : "BLACK");
  s.SetColour(g.NormalColour, g.BackgroundColour);
}

void TurnTone() {
  SoundTone(Game.SoundOn, TurnTonePitch(), 0.5);
}

void EndGame(const GameOutcome& outcome) {
  GameState& g = Game;
  g.Winner = static_cast<int16_t>(outcome.winner);
  g.GameOver = true;
  g.EndedBy = outcome.ending;
}

// The decided game: a side whose score says it has won (BLACK when both do). A side to
// move without a legal move has lost, as the search already values that position; when
// neither side can move the game is drawn.
void CheckScores() {
  ComputeSideScores();
  const SideFigures figures = RecordedFigures(Game);
  const GameOutcome outcome =
      DecideOutcome({.figures = &figures, .side_to_move = SideOfNumber(Game.SideToMove)});
  if (outcome.Over()) EndGame(outcome);
}

// After the move. Two computers would repeat the same moves for ever: between them a
// repeated position ends the game as a draw, as it does during a declined draw's countdown,
// which also ends at the decliner's turn in the deadline round.
bool DrawnAfterTheMove() {
  const GameState& g = Game;
  const bool countdown = g.DrawCountdown;
  const bool computers = g.PlayerType[Side::WHITE] == CMP && g.PlayerType[Side::BLACK] == CMP;
  const GameOutcome outcome = DecideOutcome({
      .history = countdown || computers ? &g.History : nullptr,
      .rows = g.Rows,
      .cols = g.Cols,
      .countdown = {countdown, g.DrawCountdownSide, g.DrawDeadline},
      .side_to_move = SideOfNumber(g.SideToMove),
      .round = g.RoundNumber,
  });
  if (!outcome.Over()) return false;
  EndGame(outcome);
  return true;
}

// Turns until the game ends; returns when it has (ExitProgram when the player quits).
void TurnLoop() {
  GameState& g = Game;
  for (;;) {
    if (!g.Resumed) {
      CountUp(g.MoveNumber);
      if (g.SideToMove == g.FirstSide) CountUp(g.RoundNumber);
    }
    // A game that ended in the turn the quit was asked for is finished first (Game end).
    if (g.QuitRequested && !g.GameOver) ExitProgram();
    // Where the program may be closed without the time to save, the files always hold
    // what a quit here would write, so the next start resumes this turn.
    if (sys::ClosesWithoutNotice()) {
      SaveGame();
      SaveGameMoves();
      SaveSettings();
    }
    ShowTurnHeader();
    ShowKingOption(GamePalette(), g.KingAssists);
    ShowGameCountdown();
    g.Resumed = false;
    TurnTone();
    sys::WaitMusicEnd();
    CheckScores();
    if (g.GameOver) return;

    g.MoveTime[SideOfNumber(g.SideToMove)] = 0;
    g.DrawOffered = false;
    // The side to move has a legal move: a side without one has lost above.
    PlayTurn();
    if (g.QuitFromTurn) ExitProgram();
    if (g.StopSearch) {
      g.Winner = 0;  // an aborted game counts as a draw
      g.GameOver = true;
      g.EndedBy = GameEnding::Aborted;
      return;
    }
    // A resignation or an accepted draw is noticed at the next pass, after its header; the
    // repetition tests decide only a game still running, so a resignation stays a loss.
    if (!g.GameOver && DrawnAfterTheMove()) return;
    // A take-back in the turn may have given it to the other side.
    g.SideToMove = static_cast<int16_t>(SideNumber(Opponent(SideOfNumber(g.SideToMove))));
  }
}

void ShowResult() {
  GameState& g = Game;
  TextScreen& s = sys::Screen();
  const std::string text = ResultText();
  ClearRow(GamePalette(), 22);
  s.SetColour(g.NormalColour + 8 + 16, g.BackgroundColour);
  if (g.Winner > 0) {
    SetSideColour(GamePalette(), SideOfNumber(g.Winner), MessageStyle::BrightBlinking);
  }
  s.Locate(22, CentringColumn(static_cast<int>(text.size())));
  s.Print(text);
}

// A key or a click starts the next game early; a computer match goes on by itself sooner.
void WaitForNextGame() {
  const GameState& g = Game;
  TextScreen& s = sys::Screen();
  const std::string next = "PRESS ANY KEY FOR NEXT GAME";
  ClearRow(GamePalette(), 21);
  s.SetColour(g.ColourMode ? 1 : 0, 7);
  s.Locate(21, CentringColumn(static_cast<int>(next.size())));
  s.Print(next);
  const bool computers = g.PlayerType[Side::WHITE] == CMP && g.PlayerType[Side::BLACK] == CMP;
  Pause(computers ? NEXT_GAME_WAIT_COMPUTERS : NEXT_GAME_WAIT_PEOPLE);
}

void GameEnd() {
  GameState& g = Game;
  EndPondering();
  sys::SetCommandKey(CommandKey::F1, sys::KeyState::Disabled);
  game_ending = true;
  g.ClockRunning = false;
  if (g.SoundOn) sys::PlayTune(GAME_END_TUNE);
  ShowResult();
  Pause(g.MinThinkTime);
  CountResult();
  SoundTone(g.SoundOn, std::nearbyint(1555 + 300 * Rnd()), 0.2);
  SaveScores();
  // Before the saved game goes: a crash in between may record the game twice, never lose it.
  AppendGameRecord();
  sys::SetCommandKey(CommandKey::F5, sys::KeyState::Disabled);
  DeleteSavedGame();
  DeleteGameMoves();
  sys::SetCommandKey(CommandKey::F5, sys::KeyState::Enabled);
  sys::SetCommandKey(CommandKey::F1, sys::KeyState::Enabled);
  game_ending = false;
  // F1 is off since the game ended, so a request here came in its last turn or while the
  // result showed: the result is counted and the finished game is not saved for the next
  // start.
  if (g.QuitRequested) ExitProgram();
  WaitForNextGame();
}

void ComputerMoves(bool& restart) {
  GameState& g = Game;
  restart = false;
  const Side side = SideOfNumber(g.SideToMove);
  // Two triangles once the game is long, where the word would only repeat itself.
  const std::string status = g.RoundNumber <= 20 ? "THINKING" : "\x10\x11";
  ShowSideMessage(GameBoardView(), GamePalette(), side, status, MessageStyle::BrightBlinking);
  ComputerTurn();
  if (!g.StopSearch) return;
  switch (g.StopReason) {
    case STOP_RESTART_TURN:
      restart = true;
      return;
    case STOP_ABORT_GAME:
      ClearSideMessage(GameBoardView(), GamePalette(), side);
      g.GameOver = true;
      g.Winner = 0;
      g.EndedBy = GameEnding::Aborted;
      return;
    case STOP_QUIT:
      g.QuitFromTurn = true;
      return;
    default:
      return;
  }
}

}  // namespace

std::string ResultText() {
  const GameState& g = Game;
  std::string text = g.Winner == 1 ? "WHITE" : g.Winner == 2 ? "BLACK" : "DRAW IN ";
  if (g.Winner > 0) text += " WINS ";
  text +=
      "GAME NUMBER" + SpacedNumber(g.GameNumber) + " IN" + SpacedNumber(g.RoundNumber) + " ROUND";
  if (g.RoundNumber != 1) text += "S";
  // The game clock stops at 99:59:59; a hand-edited file's time is not written in full.
  text += " (TIME:" + SpacedNumber(std::floor(std::clamp(g.GameTime, 0.0, MAX_SHOWN_GAME_TIME))) +
          " SEC)";
  return text;
}

int CentringColumn(int length) {
  // Half a column right of centre, rounded halves to even: of 40 - length / 2 and the
  // column after it, whichever is even.
  const int low = 40 - length / 2;
  return low % 2 == 0 ? low : low + 1;
}

void PlayTurn() {
  GameState& g = Game;
  for (;;) {
    bool moved = false;
    g.QuitFromTurn = false;
    if (g.PlayerType[SideOfNumber(g.SideToMove)] != CMP) {
      ReadHumanMove(moved);
      if (TakenBack()) {
        // The turn starts again at the prompt the take-back returned to.
        ShowTurnHeader();
        ShowGameTime();
        ShowClocks();
        continue;
      }
      if (g.GameOver) return;
      if (g.QuitRequested) {
        g.QuitFromTurn = !moved;
        return;
      }
      if (g.StopSearch) return;
    }
    if (moved) return;
    bool restart = false;
    ComputerMoves(restart);
    if (!restart) return;
  }
}

void ExitProgram() {
  exiting = true;
  // From here on only a further request cuts the exit's own waits short.
  sys::BeginExit();
  GameState& g = Game;
  EndPondering();
  MouseHide();
  DisableEverything();
  sys::WaitMusicEnd();
  if (g.ClockRunning) {
    SaveGame();
    SaveGameMoves();
  }
  SaveScores();
  SaveSettings();
  // The game's moves do not stay beside the closing notice.
  sys::SetSidePanel(SidePanel{});
  ShowClosingNotice(g.ColourMode, g.SoundOn);
  TextScreen& s = sys::Screen();
  s.SetColour(7, 0);
  s.SetBorder(0);
  exiting = false;
  sys::EndProgram(0);
}

void Main(std::string_view command_line) {
  exiting = false;
  game_ending = false;
  StartUp(command_line);
  for (;;) {
    GameStart();
    TurnLoop();
    GameEnd();
  }
}

}  // namespace velmoran
