// velmoran-engine replay RECORD [--game N]: a recorded game step by step, each move
// followed by the position it leaves, and the result the rules give at the end.
#include <iostream>
#include <optional>
#include <string>

#include "core/game_state.h"
#include "shell/saved_game.h"
#include "tools/engine/board_diagram.h"
#include "tools/engine/command_line.h"
#include "tools/engine/game_record.h"
#include "tools/engine/game_session.h"
#include "tools/engine/record_choice.h"
#include "tools/engine/tool_commands.h"
#include "tools/engine/tool_files.h"
#include "tools/engine/view_orientation.h"

namespace velmoran {

// Positions are printed as the moves are played, so when a later move fails, the tags and earlier
// diagrams are already on stdout before the error line.
int RunReplayCommand(const std::vector<std::string>& args) {
  CommandArgs parsed = ReadCommandArgs(args, {}, {"--coords", "--game", "--home-row"});
  const Coords coords = parsed.CoordsOption(Coords::Algebraic);
  const std::optional<bool> home_at_bottom = parsed.HomeRowOption();
  RecordChoice choice;
  // Without --game the number stays 0, which RecordChoice reads as the file's only game; a given
  // number must lie in 1..1000000.
  choice.game = static_cast<int>(parsed.Number("--game", 1, 1'000'000, 0));
  if (parsed.error.empty() && parsed.positional.size() != 1)
    parsed.error =
        "usage: velmoran-engine replay RECORD [--game N] [--coords screen|algebraic] "
        "[--home-row top|bottom]";
  if (!parsed.error.empty()) return Fail("replay: " + parsed.error);
  const std::string& path = parsed.positional.front();
  std::string error;
  const std::optional<std::string> file = ReadToolFile(path, error);
  if (!file) return Fail(path + ": " + error);
  const std::string& text = *file;
  if (!LooksLikeGameRecord(text)) {
    // The saved-game reader is tried only to word the error better: both branches end in Fail, so
    // the game state it may fill is never shown.
    ResetGameState();
    if (ReadSavedGameText(text).ok)
      return Fail(path +
                  ": is a saved game (the layout of VELMORAN.TMP), not a game record: "
                  "show, moves and search take it");
    return Fail(path + ": not a game record (a record starts with tags such as [Event \"...\"])");
  }
  GameRecord record;
  if (!ChooseRecordedGame(text, choice, record, error)) return Fail(path + ": " + error);

  for (const auto& [name, value] : record.tags) std::cout << name << ": " << value << '\n';
  // A copy without moves makes PlayRecordedGame set up the starting position alone; the loop below
  // then plays the moves itself, so that it can draw the board after each one.
  GameRecord start = record;
  start.moves.clear();
  int played = 0;
  if (!PlayRecordedGame(start, played, error)) return Fail(path + ": " + error);
  OrientAsRecorded(record);
  // This comes after OrientAsRecorded so that --home-row wins over the record's tag, and before
  // the first diagram so that every board is drawn the same way up.
  if (home_at_bottom) SetViewOrientation(*home_at_bottom, HomeRowFrom::Option);
  std::cout << '\n' << BoardDiagram(coords);
  for (const MoveRecord& move : record.moves) {
    // Number and notation are built before the move is played, while Game still holds its round
    // and side: in round 12 WHITE's move gets "12. " and BLACK's "12... ".
    const std::string number =
        std::to_string(Game.RoundNumber) + (Game.SideToMove == BLACK ? "... " : ". ");
    const std::string written = MoveNotation(move, coords, ViewScreenRows());
    if (CurrentOutcome().Over())
      return Fail(path + ": move " + number + written + " comes after the end of the game");
    if (!IsLegalGameMove(move)) return Fail(path + ": move " + number + written + " is not legal");
    PlayGameMove(move);
    std::cout << '\n' << number << written << '\n' << BoardDiagram(coords);
  }
  return 0;
}

}  // namespace velmoran
