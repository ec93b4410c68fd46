/*
 * Draws rows 23 to 25 of the screen and advances the game's clocks. DrawFrame clears the screen
 * and calls the functions for the single items, which can also be called alone to redraw one item.
 * Time comes in through ClockTick: it runs ShowTimeOfDay, which adds a second to the clocks of a
 * running game and has ShowGameTime and ShowClocks print them.
 */
#include "shell/status_rows.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/game_state.h"
#include "dialogs/prompts.h"
#include "display/number_fields.h"
#include "display/side_messages.h"
#include "platform/system.h"
#include "play/game_palette.h"
#include "shell/score_file.h"

namespace velmoran {
namespace {

inline constexpr uint8_t FILLED_FACE = 2;
inline constexpr uint8_t OUTLINED_FACE = 1;

// Set while the instructions are open: the time of day goes on, the game's clocks wait.
bool game_clocks_paused = false;

void Normal() {
  sys::Screen().SetColour(Game.NormalColour, Game.BackgroundColour);
}

void WriteAt(int row, int col, std::string_view text) {
  sys::Screen().Locate(row, col);
  sys::Screen().Print(text);
}

// Only 2 is the computer; any other value is a keyboard side.
const std::string& PlayerName(Side side) {
  return Game.PlayerTypeName[Game.PlayerType[side] == CMP ? CMP : KBD];
}

// "F6=" and a face in the side's colour; the face goes on black when it would vanish.
void ShowSample(int col, std::string_view label, uint8_t face, int colour) {
  TextScreen& s = sys::Screen();
  Normal();
  WriteAt(24, col, label);
  const int bg = colour == Game.BackgroundColour ? Game.ColourBlack : Game.BackgroundColour;
  s.SetColour(colour, bg);
  s.PrintChar(face);
  Normal();
}

// Resets all three colours at once, so that either sample function, called alone on a monochrome
// display, undoes a changed colour.
void ResetMonochromeColours() {
  Game.WhiteColour = Game.DefaultWhite;
  Game.BlackColour = Game.DefaultBlack;
  Game.TieColour = Game.DefaultTie;
}

std::string TimeOfDayText() {
  // The remainder turns a reading of 86400 into 00:00:00; 3661.7 becomes 3661 and is shown as
  // 01:01:01.
  const long seconds = static_cast<long>(std::floor(sys::TimeOfDay())) % 86400;
  char text[16];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}

}  // namespace

void DrawFrame() {
  TextScreen& s = sys::Screen();
  Normal();
  s.SetBorder(Game.BorderColour);
  s.Clear();
  WriteAt(25, 1, "F1=QUIT ");
  ShowSoundLabel();
  Normal();
  WriteAt(25, 18, "F3/F4=WHITE/BLACK");
  ShowPlayerTypes();
  // Ends on column 46, where ShowLevel starts, so ShowLevel has to come later or the last blank
  // here would wipe its first letter.
  WriteAt(25, 36, "  F5=HELP  ");
  ShowMinThinkTime();
  ShowLevel();
  ShowWhiteSample();
  ShowBlackSample();
  ShowTallies();
}

void ShowSoundLabel() {
  Normal();
  // The label names what the key will do next; the blank after MUTE covers the last letter of
  // SOUND.
  WriteAt(25, 9, Game.SoundOn ? "F2=MUTE " : "F2=SOUND");
}

void ShowPlayerTypes() {
  TextScreen& s = sys::Screen();
  s.Locate(24, 55);
  s.SetColour(Game.WhiteColour, Game.BackgroundColour);
  s.Print("F3:WHITE=" + PlayerName(Side::WHITE));
  s.SetColour(Game.BlackColour, Game.BackgroundColour);
  s.Print(" F4:BLACK=" + PlayerName(Side::BLACK));
  Normal();
}

void ShowMinThinkTime() {
  Normal();
  WriteAt(23, 77, OneDecimalField(Game.MinThinkTime));
}

void ShowLevel() {
  GameState& g = Game;
  // The limits change Game.Level itself, not just the number shown.
  if (g.Level < 1) g.Level = 1;
  if (g.Level > g.MaxLevel) g.Level = g.MaxLevel;
  Normal();
  WriteAt(25, 46, "F7/F8=LEVEL (" + NumberField(g.Level, 1) + ")");
}

void ShowWhiteSample() {
  if (!Game.ColourMode) return ResetMonochromeColours();
  ShowSample(45, "F6=", FILLED_FACE, Game.WhiteColour);
}

void ShowBlackSample() {
  if (!Game.ColourMode) return ResetMonochromeColours();
  ShowSample(50, "F9=", OUTLINED_FACE, Game.BlackColour);
}

void PauseGameClocks(bool paused) {
  game_clocks_paused = paused;
}

// Each call with the clocks running counts as one second, whatever time has really passed, so the
// clocks are right only when it is called once a second.
void ShowTimeOfDay() {
  GameState& g = Game;
  sys::Screen().SetColour(g.ColourCyan, g.BackgroundColour);
  WriteAt(25, 72, TimeOfDayText());
  Normal();
  if (!g.ClockRunning || game_clocks_paused) return;
  const Side side = SideOfNumber(g.SideToMove);
  g.GameTime += 1;
  g.SideTime[side] += 1;
  g.MoveTime[side] += 1;
  ShowGameTime();
  ShowClocks();
}

void ShowGameTime() {
  sys::Screen().SetColour(Game.ColourMagenta, Game.BackgroundColour);
  WriteAt(25, 63, FormatClock(Game.GameTime));
  Normal();
}

void ShowClocks() {
  GameState& g = Game;
  TextScreen& s = sys::Screen();
  const Side side = SideOfNumber(g.SideToMove);
  s.Locate(23, 1);
  if (g.ClockRunning) {
    SetSideColour(GamePalette(), side, MessageStyle::Plain);
    s.Print("CURRENT MOVE:" + ClippedField(g.MoveTime[side], 7) + " SEC");
  } else {
    Normal();
    // Blanks columns 1 to 34, up to the WHITE clock, so that the last move's time does not stay on
    // the screen.
    s.Print(std::string(34, ' '));
  }
  s.Locate(23, 35);
  s.SetColour(g.WhiteColour, g.BackgroundColour);
  s.Print("WHITE:" + ClippedField(g.SideTime[Side::WHITE], 7) + " SEC");
  s.SetColour(g.BlackColour, g.BackgroundColour);
  s.Print("  BLACK:" + ClippedField(g.SideTime[Side::BLACK], 7) + " SEC");
  Normal();
}

void ClockTick() {
  // The drawing moves the cursor and changes the colours; putting them back lets the caller go on
  // writing where it was.
  const TextState kept = SaveTextState();
  ShowTimeOfDay();
  RestoreTextState(kept);
}

}  // namespace velmoran
