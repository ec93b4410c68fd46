#include "play/move_marks_setting.h"

#include <optional>
#include <string>
#include <string_view>

#include "core/game_state.h"
#include "display/board_display.h"
#include "display/last_move.h"
#include "platform/files.h"
#include "play/game_board_drawing.h"

namespace velmoran {
namespace {

// The file holds one short line; anything longer is not this file.
constexpr size_t MARKS_FILE_BYTES = 64;

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

void LoadMoveMarksSetting() {
  const std::optional<std::string> text = sys::ReadFile(MARKS_FILE, MARKS_FILE_BYTES);
  Game.LastMoveMarks = text && Trimmed(*text) == "-1";
}

void ToggleMoveMarks() {
  GameState& g = Game;
  g.LastMoveMarks = !g.LastMoveMarks;
  // Drawn anew, the squares lose their marks; ShowGameLastMove puts them back when on.
  DrawGameBoard();
  ShowGameLastMove();
  // A file that cannot be written only means the choice is not remembered.
  sys::WriteFile(MARKS_FILE, g.LastMoveMarks ? " -1 \r\n" : " 0 \r\n");
}

}  // namespace velmoran
