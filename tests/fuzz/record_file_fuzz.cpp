// Any bytes as VELMORAN.REC when a game ends, and as VELMORAN.MOV beside a saved game:
// nothing crashes; a file of records gets the new game appended whole and reads back with
// one game more; any other file stays byte for byte as it was, and the player is told;
// moves that do not lead to the saved position give a record that starts there.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/game_state.h"
#include "platform/files.h"
#include "platform/virtual/virtual_platform.h"
#include "rules/game_record.h"
#include "play/game_position.h"
#include "shell/program_state.h"
#include "shell/record_file.h"
#include "shell/saved_moves.h"

using namespace velmoran;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

// A short finished game: WHITE e3-h3, then aborted.
void FinishedGame() {
  GameState& g = Game;
  g.Rows = 9;
  g.Cols = 9;
  NewGamePosition();
  g.SideToMove = WHITE;
  g.FirstSide = WHITE;
  StartMoveLog(g.Moves, g.GameBoard, Side::WHITE, 1, false);
  Position after = g.GameBoard;
  after[3][8] = after[3][5];
  after[3][5] = EMPTY;
  g.Moves.moves.push_back(DescribePlayedMove(Side::WHITE, 1, {1, 3, 5, 3, 8}, g.GameBoard, after));
  g.GameBoard = after;
  g.SideToMove = BLACK;
  g.RoundNumber = 1;
  g.Winner = 0;
  g.EndedBy = GameEnding::Aborted;
}

void CheckAppend(VirtualPlatform& vp, const std::string& text) {
  vp.files.files[RECORD_FILE] = text;
  FinishedGame();
  const GameRecordsRead before = ReadGameRecords(text);
  const bool appended = AppendGameRecord();
  const std::string& after = vp.files.files[RECORD_FILE];
  if (!appended) {
    Require(after == text);
    Require(!RecordsNotice().empty());
    return;
  }
  Require(before.ok && text.size() <= sys::MAX_DATA_FILE_BYTES);
  Require(after.size() > text.size() && after.compare(0, text.size(), text) == 0);
  const GameRecordsRead read = ReadGameRecords(after);
  Require(read.ok && read.records.size() == before.records.size() + 1);
  Require(read.records.back().moves.size() == 1);
  Require(RecordsNotice().empty());
}

void CheckSavedMoves(VirtualPlatform& vp, const std::string& text) {
  ResetProgramState();
  FinishedGame();
  vp.files.files[SAVED_MOVES_FILE] = text;
  const Position saved = Game.GameBoard;
  LoadGameMoves();
  // Either the saved moves, which lead to the saved position, or a set-up there.
  Require(Game.GameBoard == saved);
  const MoveLog& log = Game.Moves;
  Require(log.moves.size() == 1 || (log.from_setup && log.moves.empty() && log.start == saved));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static VirtualPlatform vp;
  ResetProgramState();
  vp.files.files.clear();
  vp.Install();
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckAppend(vp, text);
  CheckSavedMoves(vp, text);
  return 0;
}
