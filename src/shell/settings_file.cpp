#include "shell/settings_file.h"

#include "core/game_state.h"
#include "platform/files.h"
#include "shell/data_file_layout.h"

namespace velmoran {
namespace {

inline constexpr const char* SETTINGS_FILE = "VELMORAN.SET";

void SetDefaults(GameState& g) {
  g.Level = 0;
  g.BorderColour = g.ColourMode ? 1 : 0;
  g.BackgroundColour = g.ColourMode ? 1 : 0;
  g.MinThinkTime = 1.0f;
  g.PlayerType[1] = KBD;
  g.PlayerType[2] = CMP;
  g.BlackColour = g.DefaultBlack;
  g.WhiteColour = g.DefaultWhite;
  g.TieColour = g.DefaultTie;
}

// Only KBD and CMP name a player; anything else keeps the default.
void ReadPlayerType(DataReader& reader, int16_t& type) {
  int16_t value = 0;
  if (reader.Int16(value) && (value == KBD || value == CMP)) type = value;
}

void LimitValues(GameState& g) {
  if (g.MinThinkTime < MIN_THINK_LOW) g.MinThinkTime = MIN_THINK_LOW;
  if (g.MinThinkTime > MIN_THINK_HIGH) g.MinThinkTime = MIN_THINK_HIGH;
  if (g.Level < 1) g.Level = 1;
  if (g.Level > g.MaxLevel) g.Level = g.MaxLevel;
}

void CheckColours(GameState& g) {
  const auto fix = [&](int16_t& colour, int16_t fallback) {
    if (!g.ColourMode || colour < 1 || colour > 7) colour = fallback;
  };
  fix(g.BlackColour, g.DefaultBlack);
  fix(g.WhiteColour, g.DefaultWhite);
  fix(g.TieColour, g.DefaultTie);
}

}  // namespace

void LoadSettings() {
  GameState& g = Game;
  SetDefaults(g);
  // A missing or damaged file keeps what was read before the damage; the limits hold anyway.
  const auto text = sys::ReadFile(SETTINGS_FILE);
  DataReader reader(text ? *text : std::string_view{});
  ReadPlayerType(reader, g.PlayerType[1]);
  ReadPlayerType(reader, g.PlayerType[2]);
  reader.Single(g.MinThinkTime);
  reader.Int16(g.Level);
  LimitValues(g);
  reader.Int16(g.WhiteColour);
  reader.Int16(g.BlackColour);
  reader.Int16(g.TieColour);
  reader.Int16(g.ReservedColour);
  CheckColours(g);
}

void SaveSettings() {
  const GameState& g = Game;
  DataWriter w;
  w.Int(g.PlayerType[1]);
  w.Int(g.PlayerType[2]);
  w.Single(g.MinThinkTime);
  w.Int(g.Level);
  w.EndLine();
  w.Int(g.WhiteColour);
  w.Int(g.BlackColour);
  w.Int(g.TieColour);
  w.Int(g.ReservedColour);
  w.EndLine();
  // Whole-file replacement: a failed write leaves the old settings and the program goes on.
  sys::WriteFile(SETTINGS_FILE, w.text);
}

}  // namespace velmoran
