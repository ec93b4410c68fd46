#pragma once
// The one game-state record: every setting and game-state variable, live for the whole
// run and read and written directly by every subsystem. Values kept per side are BySide
// (slot 0 of Tally counts ties); the files keep the booleans as -1 and 0 (Flag).
#include <array>
#include <cstdint>
#include <string>

#include "core/board.h"
#include "core/game_ending.h"
#include "core/move_log.h"
#include "core/side.h"

namespace velmoran {

// Who plays a side (PlayerType): the keyboard and mouse, or the computer. The record and
// the settings file keep the plain numbers.
enum PlayerKind : int16_t { KBD = 1, CMP = 2 };

// Why a key stopped the search (StopReason).
enum StopCode : int16_t {
  STOP_RESTART_TURN = 1,  // Esc: the turn starts again
  STOP_ABORT_GAME = 2,    // "!" answered Y
  STOP_QUIT = 3,          // a quit request
  STOP_PLAY_BEST = 5,     // Esc, and the best move so far accepted
};

struct GameState {
  // Settings kept in the settings file.
  BySide<int16_t> PlayerType{{0, KBD, CMP}};   // PlayerKind
  float MinThinkTime = 1.0f;                   // 0.1 .. 9.9 seconds
  int16_t Level = 0;                           // 1 .. MaxLevel once shown or read
  int16_t WhiteColour = 3;
  int16_t BlackColour = 4;
  int16_t TieColour = 2;
  int16_t ReservedColour = 0;  // read and written back unchanged

  // Settings of the run.
  bool ColourMode = true;
  bool SoundOn = true;
  int16_t BackgroundColour = 1;
  int16_t BorderColour = 1;
  int16_t MaxLevel = 9;
  bool NoMouse = false;
  bool AltMonoPieces = false;
  int16_t SearchDisplayMode = 0;  // 0 .. 2
  bool WhiteHomeAtBottom = false;
  bool KingAssists = false;
  int16_t Rows = 9;
  int16_t Cols = 9;
  // The last move's squares marked on the board (an addition, kept in a file of its own).
  bool LastMoveMarks = false;

  // Palette roles, set by InitPalette.
  int16_t ColourBlack = 0;
  int16_t ColourBlue = 1;
  int16_t ColourGreen = 2;
  int16_t ColourCyan = 3;
  int16_t ColourRed = 4;
  int16_t ColourMagenta = 5;
  int16_t ColourBrown = 6;
  int16_t NormalColour = 7;
  int16_t BrightOffset = 8;
  int16_t EchoColour = 14;
  int16_t CoordinateColour = 8;  // the numbers beside and below the board: dim
  int16_t DefaultWhite = 3;
  int16_t DefaultBlack = 4;
  int16_t DefaultTie = 2;
  std::array<std::string, 3> PlayerTypeName{"", "KBD", "CMP"};

  // Game state.
  int16_t GameNumber = 0;
  int16_t FirstSide = 1;
  int16_t SideToMove = 1;
  int16_t MoveNumber = 0;
  int16_t RoundNumber = 0;
  bool Resumed = false;
  bool ClockRunning = false;
  bool GameOver = false;
  bool QuitRequested = false;
  bool QuitFromTurn = false;
  bool BothComputer = false;
  bool AskQuestions = false;
  int16_t Winner = 0;  // 0 draw or abort, 1 WHITE, 2 BLACK
  GameEnding EndedBy = GameEnding::None;  // how the game ended (an addition, for its record)
  bool StopSearch = false;
  int16_t StopReason = 0;  // StopCode
  bool DrawOffered = false;
  bool DrawCountdown = false;
  int16_t DrawCountdownSide = 0;
  int16_t DrawDeadline = 0;
  std::array<int16_t, 3> DrawPieceCounts{};
  double GameTime = 0;
  BySide<double> SideTime{};
  BySide<double> MoveTime{};
  WinTally Tally{};
  BySide<int16_t> Mobility{};
  BySide<int16_t> SideScore{};

  // The board and the working positions.
  int16_t ThroneRow = 5;
  int16_t ThroneCol = 5;
  // The king cells of GameBoard's header right after NewGamePosition; kept in the saved game.
  int16_t KingStartRow = 0;
  int16_t KingStartCol = 0;
  Position GameBoard{};
  std::array<Position, PLIES> BoardStack{};
  std::array<int16_t, PLIES> LevelSide{};
  std::array<MoveListSlots, PLIES> MoveList{};
  MoveRecord ChosenMove{};
  int16_t ChosenMoveScore = 0;

  // Position history: slots 1..10; element (0, 0) of slot 0 is HistorySlot.
  std::array<Position, 11> History{};
  int16_t& HistorySlot() { return History[0][0][0]; }

  // The moves played in this game (an addition; no file of the game's own layout holds it).
  MoveLog Moves;
  // When this game (or the part of it that its moves go back to) began: "2026.12.25" and
  // "16:55:03", for its record (an addition).
  std::string StartDate;
  std::string StartTime;
  // Why the records file cannot be written, once it has failed in this run; "" otherwise.
  std::string RecordsProblem;
  int16_t RecordsLost = 0;  // the games of this run whose records could not be written

  int16_t& MoveCount(int ply) { return MoveList[ply][0].Valid; }
};

extern GameState Game;

// Resets the record to the values a freshly started program has.
void ResetGameState();

}  // namespace velmoran
