/*
 * Keeps which way up the board is shown, together with what decided it. The direction lives in
 * Game.WhiteHomeAtBottom and its source in told_by; SetViewOrientation writes both, and the
 * queries below read them.
 */
#include "tools/engine/view_orientation.h"

#include "core/game_state.h"

namespace velmoran {
namespace {

HomeRowFrom told_by = HomeRowFrom::Default;

}  // namespace

void SetViewOrientation(bool white_home_at_bottom, HomeRowFrom from) {
  Game.WhiteHomeAtBottom = white_home_at_bottom;
  told_by = from;
}

void ResetViewOrientation() {
  SetViewOrientation(true, HomeRowFrom::Default);
}

// The match is exact: "Bottom" or any other value counts as telling nothing.
std::optional<bool> HomeRowOfRecord(const GameRecord& record) {
  const std::string value = record.Tag("WhiteHomeRow");
  if (value == "bottom") return true;
  if (value == "top") return false;
  return std::nullopt;
}

// The reset matters when several records are handled in turn: one without the tag must not inherit
// the direction of the one before.
void OrientAsRecorded(const GameRecord& record) {
  if (const auto bottom = HomeRowOfRecord(record)) {
    SetViewOrientation(*bottom, HomeRowFrom::Record);
  } else {
    ResetViewOrientation();
  }
}

// The flag alone cannot answer this, because it is true both by default and when a source said
// "bottom".
std::optional<bool> ToldHomeRow() {
  if (told_by == HomeRowFrom::Default) return std::nullopt;
  return Game.WhiteHomeAtBottom;
}

ScreenRows ViewScreenRows() {
  return {Game.Rows, Game.WhiteHomeAtBottom};
}

std::string OrientationLine() {
  std::string line =
      std::string("WHITE's home row (row 1) at the ") + (Game.WhiteHomeAtBottom ? "bottom" : "top");
  switch (told_by) {
    case HomeRowFrom::Record:
      return line + ", as the player saw it (the record's WhiteHomeRow)";
    case HomeRowFrom::SavedMoves:
      return line + ", as the player saw it (VELMORAN.MOV beside the saved game)";
    case HomeRowFrom::Option:
      return line + " (--home-row)";
    case HomeRowFrom::Default:
      break;
  }
  return line +
         " (the home row the game was played with is not known; --home-row top turns it "
         "over)";
}

}  // namespace velmoran
