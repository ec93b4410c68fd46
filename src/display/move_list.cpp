/*
 * Builds the panel that lists the game's moves and hands it to the terminal. The line texts come
 * from a cache that outlives each call, while the colours are chosen anew for every panel. Each
 * showing also records which move was highlighted, so that a recolouring can repeat it under
 * another palette.
 */
#include "display/move_list.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/system.h"
#include "platform/text_screen.h"
#include "rules/algebraic_notation.h"

namespace velmoran {

std::string MoveListLine(const PlayedMove& played) {
  std::string number = std::to_string(played.round);
  // Pads the round to three places, so 3 becomes "  3"; from 1000 on the number takes the room it
  // needs.
  if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
  std::string line = number + (played.side == Side::BLACK ? "... " : ". ");
  line += MoveNotation(played.move, Coords::Algebraic);
  if (played.Captured()) {
    line += " x" + SquareNotation(played.captured_row, played.captured_col, Coords::Algebraic);
  }
  return line;
}

namespace {

// The lines of the moves, kept from one call to the next: a move appended to the log
// costs one new line, however long the game (or the tool's run of games) has grown.
struct CachedLine {
  PlayedMove played;
  std::string text;
};
std::vector<CachedLine> cached_lines;

const std::string& LineOf(const MoveLog& log, size_t i) {
  if (i < cached_lines.size() && cached_lines[i].played == log.moves[i]) {
    return cached_lines[i].text;
  }
  // Drops entry i and all after it when the log holds another move there, then builds lines up to
  // i. Entries before i stay unchecked until their own line is asked for. The returned reference
  // holds only until the cache next changes.
  cached_lines.resize(std::min(cached_lines.size(), i));
  while (cached_lines.size() <= i) {
    const PlayedMove& played = log.moves[cached_lines.size()];
    cached_lines.push_back(CachedLine{played, MoveListLine(played)});
  }
  return cached_lines[i].text;
}

}  // namespace

SidePanel MoveListPanel(const Palette& palette, const MoveLog& log, size_t shown) {
  SidePanel panel;
  panel.lines.push_back(
      PanelLine{"MOVES", MakeAttr(palette.normal + palette.bright_offset, palette.border)});
  const uint8_t highlight = MakeAttr(palette.colour_mode ? 1 : 0, 7);
  const size_t count = log.moves.size();
  // With 250 moves first is 50, so moves 51 to 250 are listed.
  const size_t first = count > MAX_LISTED_MOVES ? count - MAX_LISTED_MOVES : 0;
  for (size_t i = first; i < count; ++i) {
    const PlayedMove& played = log.moves[i];
    const int fg = played.side == Side::BLACK ? palette.black_side : palette.white_side;
    // `shown` counts from 1 and i from 0, so a `shown` of 0 matches no line.
    const uint8_t attr = i + 1 == shown ? highlight : MakeAttr(fg, palette.border);
    panel.lines.push_back(PanelLine{LineOf(log, i), attr});
  }
  for (const PanelLine& line : panel.lines)
    panel.width = std::max(panel.width, static_cast<int>(line.text.size()));
  return panel;
}

namespace {
size_t last_shown = 0;
}  // namespace

void ShowMoveList(const Palette& palette, const MoveLog& log, size_t shown) {
  last_shown = shown;
  sys::SetSidePanel(MoveListPanel(palette, log, shown));
}

void RecolourMoveList(const Palette& palette, const MoveLog& log) {
  // Before the first game there is no list to recolour.
  if (sys::CurrentSidePanel().lines.empty()) return;
  ShowMoveList(palette, log, last_shown);
}

}  // namespace velmoran
