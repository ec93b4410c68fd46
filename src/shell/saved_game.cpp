#include "shell/saved_game.h"

#include "core/game_state.h"
#include "platform/files.h"
#include "shell/data_file_layout.h"
#include "shell/saved_moves.h"

namespace velmoran {
namespace {

inline constexpr const char* SAVED_GAME_FILE = "VELMORAN.TMP";

// One pass over the layout: each item is either read into its variable or written from
// it, so the two directions can never disagree about the order.
struct SavedGameWalk {
  DataReader* reader = nullptr;  // reading when set
  DataWriter* writer = nullptr;  // writing otherwise
  int line = 1;                  // the layout's line being walked
  std::string error;

  bool reading() const { return reader != nullptr; }
  bool failed() const { return !error.empty(); }

  void Int(int16_t& value, Separator then = Separator::Comma) {
    if (failed()) return;
    if (writer) return writer->Int(value, then);
    if (!reader->Int16(value)) Reject(reader->problem);
  }
  // A boolean is kept as -1 or 0; any other number read counts as true.
  void Bool(bool& value) {
    int16_t kept = AsFlag(value);
    Int(kept);
    if (reading()) value = kept != 0;
  }
  void Double(double& value, Separator then = Separator::Comma) {
    if (failed()) return;
    if (writer) return writer->Double(value, then);
    if (!reader->Double(value)) Reject(reader->problem);
  }
  void EndLine() {
    if (writer) writer->EndLine();
    ++line;
  }
  void Reject(const std::string& what) {
    if (!failed()) error = "line " + std::to_string(line) + ": " + what;
  }
};

// Lines 1 to 4: who opened, the throne, the clocks, the side to move, the counters.
void WalkHeaderLines(SavedGameWalk& w, GameState& g) {
  w.Int(g.FirstSide);
  w.Int(g.ThroneRow);
  w.Int(g.ThroneCol);
  w.Int(g.KingStartRow);
  w.Int(g.KingStartCol);
  w.EndLine();

  w.Double(g.GameTime);
  for (Side side : BOTH_SIDES) w.Double(g.SideTime[side]);
  w.EndLine();
  if (w.reading()) {
    for (double* t : {&g.GameTime, &g.SideTime[Side::WHITE], &g.SideTime[Side::BLACK]}) {
      if (*t < 0) *t = 0;
    }
  }

  w.Int(g.SideToMove);
  w.Int(g.FirstSide);  // written twice; this one is the one that stays
  w.Bool(g.KingAssists);
  w.EndLine();
  // A side other than 1 or 2 is read as WHITE.
  g.SideToMove = static_cast<int16_t>(SideNumber(SideOfNumber(g.SideToMove)));
  g.FirstSide = static_cast<int16_t>(SideNumber(SideOfNumber(g.FirstSide)));

  w.Int(g.Rows);
  w.Int(g.Cols);
  w.Int(g.MoveNumber);
  w.Int(g.RoundNumber);
  if (g.MoveNumber < 1) g.MoveNumber = 1;
  if (g.RoundNumber < 1) g.RoundNumber = 1;
  // The rules index the board by these: a size outside the array is a broken game.
  if (w.reading() && !w.failed()) {
    if (g.Rows < 1 || g.Rows > 9) w.Reject("board rows " + std::to_string(g.Rows) + " not in 1..9");
    if (g.Cols < 1 || g.Cols > 9)
      w.Reject("board columns " + std::to_string(g.Cols) + " not in 1..9");
  }
  w.EndLine();
}

// Lines 5 to 14: the ten rows of GameBoard, the header row first.
void WalkBoardLines(SavedGameWalk& w, GameState& g) {
  for (int row = 0; row <= 9; ++row) {
    for (int col = 0; col <= 9; ++col) w.Int(g.GameBoard[row][col], Separator::Semicolon);
    if (w.reading() && !w.failed() && row >= 1 && row <= g.Rows) {
      for (int col = 1; col <= g.Cols; ++col) {
        const int code = g.GameBoard[row][col];
        if (!IsKnownCellCode(code)) {
          w.Reject("unknown cell code " + std::to_string(code) + " in board row " +
                   std::to_string(row));
        }
      }
    }
    if (w.reading() && !w.failed() && row == 0) {
      // A captured king keeps 0, 0 here; anything off the array would be read as a square.
      const int king_row = g.GameBoard[0][KING_ROW];
      const int king_col = g.GameBoard[0][KING_COL];
      if (king_row < 0 || king_row > 9 || king_col < 0 || king_col > 9) {
        w.Reject("king square " + std::to_string(king_row) + "," + std::to_string(king_col) +
                 " off the board");
      }
    }
    w.EndLine();
  }
}

// The file keeps only the header cell of each history slot, not its position. Left as
// they were (zeros at start-up) the slots would all look alike, and the first repetition
// check after a resume would find a repeat that never happened: a draw countdown would end
// the game, and a computer would accept any draw. Each slot gets a piece count no position
// has, a different one for each slot, until a real position is recorded there.
void ForgetUncarriedPositions(GameState& g) {
  for (int slot = 1; slot <= 10; ++slot) {
    const int16_t header = g.History[slot][0][0];
    g.History[slot] = Position{};
    g.History[slot][0][0] = header;
    g.History[slot][0][WHITE_COUNT] = static_cast<int16_t>(-slot);
  }
}

// Lines 15 to 27: the history, the scores and the draw countdown.
void WalkHistoryAndDrawLines(SavedGameWalk& w, GameState& g) {
  w.Int(g.HistorySlot());
  if (w.reading() && !w.failed() && (g.HistorySlot() < 0 || g.HistorySlot() > 10)) {
    w.Reject("history slot " + std::to_string(g.HistorySlot()) + " not in 0..10");
  }
  w.EndLine();
  for (int slot = 1; slot <= 10; ++slot) {
    w.Int(g.History[slot][0][0]);
    w.EndLine();
  }
  if (w.reading() && !w.failed()) ForgetUncarriedPositions(g);
  for (Side side : BOTH_SIDES) w.Int(g.SideScore[side], Separator::Semicolon);
  w.EndLine();
  w.Bool(g.DrawCountdown);
  w.Int(g.DrawCountdownSide);
  w.Int(g.DrawDeadline);
  w.Int(g.DrawPieceCounts[1]);
  w.Int(g.DrawPieceCounts[2]);
  w.EndLine();
}

void WalkSavedGame(SavedGameWalk& w) {
  GameState& g = Game;
  WalkHeaderLines(w, g);
  WalkBoardLines(w, g);
  WalkHistoryAndDrawLines(w, g);
}

}  // namespace

SavedGameRead ReadSavedGameText(std::string_view text) {
  DataReader reader(text);
  SavedGameWalk walk;
  walk.reader = &reader;
  WalkSavedGame(walk);
  return SavedGameRead{!walk.failed(), walk.error};
}

std::string WriteSavedGameText() {
  DataWriter writer;
  SavedGameWalk walk;
  walk.writer = &writer;
  WalkSavedGame(walk);
  return writer.text;
}

void LoadSavedGame() {
  const auto text = sys::ReadFile(SAVED_GAME_FILE);
  if (!text) return;
  if (!ReadSavedGameText(*text).ok) return;
  Game.Resumed = true;
  LoadGameMoves();
}

void SaveGame() {
  // The file store replaces the file whole or not at all; a failed write changes nothing.
  sys::WriteFile(SAVED_GAME_FILE, WriteSavedGameText());
}

void DeleteSavedGame() {
  if (sys::FileExists(SAVED_GAME_FILE)) sys::DeleteFile(SAVED_GAME_FILE);
}

}  // namespace velmoran
