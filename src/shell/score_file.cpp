/*
 * Keeps three result counts in memory, in a small file and on row 24. LoadScores fills
 * Tally.slots, CountResult adds to it and redraws, and SaveScores writes it out in the same slot
 * order that the reading uses; CountResult itself does not write the file.
 */
#include "shell/score_file.h"

#include <limits>

#include "core/game_state.h"
#include "display/number_fields.h"
#include "platform/files.h"
#include "platform/system.h"
#include "shell/data_file_layout.h"

namespace velmoran {
namespace {

inline constexpr const char* SCORE_FILE = "VELMORAN.SCR";

void Write(int fg, std::string_view text) {
  TextScreen& s = sys::Screen();
  s.SetColour(fg, Game.BackgroundColour);
  s.Print(text);
}

}  // namespace

void LoadScores() {
  const auto text = sys::ReadFile(SCORE_FILE);
  if (!text) return;
  DataReader reader(*text);
  for (int16_t& count : Game.Tally.slots) reader.Int16(count);
}

void SaveScores() {
  DataWriter w;
  for (int16_t count : Game.Tally.slots) w.Int(count);
  w.EndLine();
  // Whole-file replacement: a failed write leaves the old file; the tallies stay in memory.
  sys::WriteFile(SCORE_FILE, w.text);
}

void ShowTallies() {
  const GameState& g = Game;
  sys::Screen().Locate(24, 1);
  Write(g.ColourMagenta, "MATCHES: ");
  Write(g.TieColour, "TIE:" + NumberField(g.Tally.Ties(), 6));
  Write(g.WhiteColour, "  WHITE:" + NumberField(g.Tally[Side::WHITE], 4));
  Write(g.BlackColour, "  BLACK:" + NumberField(g.Tally[Side::BLACK], 4));
  sys::Screen().SetColour(g.NormalColour, g.BackgroundColour);
}

void CountResult() {
  GameState& g = Game;
  // Winner is about to index slots, so a value outside 0..2, such as -1 or 3, becomes 0, a tie, in
  // the game state itself.
  if (g.Winner < 0 || g.Winner > 2) g.Winner = 0;
  int16_t& count = g.Tally.slots[g.Winner];
  if (count < std::numeric_limits<int16_t>::max()) ++count;
  ShowTallies();
}

}  // namespace velmoran
