#include "shell/command_keys.h"

#include <functional>
#include <utility>

#include "core/game_state.h"
#include "core/random_source.h"
#include "dialogs/mouse.h"
#include "dialogs/prompts.h"
#include "dialogs/sound_tone.h"
#include "display/board_display.h"
#include "display/move_list.h"
#include "help/instructions_viewer.h"
#include "platform/key_codes.h"
#include "platform/speaker.h"
#include "platform/system.h"
#include "play/game_board_view.h"
#include "play/game_palette.h"
#include "play/ponder.h"
#include "shell/quit_dialog.h"
#include "shell/score_file.h"
#include "shell/settings_file.h"
#include "shell/status_rows.h"

namespace velmoran {
namespace {

inline constexpr float THINK_STEP = 0.1f;

// F1 and F5 keep their own copy: the clock event reuses the shared slot every second
// while their windows wait.
struct CursorAndColours {
  int row, col, fg, bg;
};

CursorAndColours KeepCursorAndColours() {
  const TextScreen& s = sys::Screen();
  return {s.CursorRow(), s.CursorCol(), s.Foreground(), s.Background()};
}

void PutBack(const CursorAndColours& kept) {
  sys::Screen().Locate(kept.row, kept.col);
  sys::Screen().SetColour(kept.fg, kept.bg);
}

void SetKeys(std::initializer_list<CommandKey> keys, sys::KeyState state) {
  for (CommandKey key : keys) sys::SetCommandKey(key, state);
}

// A handler that draws in the middle of other work keeps that work's cursor and colours.
void KeepingTextState(const std::function<void()>& draw) {
  const TextState kept = SaveTextState();
  draw();
  RestoreTextState(kept);
}

int16_t CycledColour(int colour) {
  ++colour;
  if (colour < 2) colour = 7;
  if (colour > 7) colour = 2;
  return static_cast<int16_t>(colour);
}

// Cycles `own` past `other` and past the empty squares' colour, in which men would not
// stand out from the squares; then moves the tie colour off both sides' colours.
void NextColour(int16_t& own, int16_t other) {
  do {
    own = CycledColour(own);
  } while (own == other || own == Game.NormalColour);
  GameState& g = Game;
  while (g.TieColour == g.WhiteColour || g.TieColour == g.BlackColour) {
    g.TieColour = static_cast<int16_t>(1 + RandomInt(6));
  }
}

void ColourCommand(CommandKey key, CommandKey partner, const std::function<void()>& next) {
  if (!Game.ColourMode) return;
  SetKeys({key, partner, CommandKey::F3, CommandKey::F4}, sys::KeyState::Disabled);
  KeepingTextState([&] {
    const int old_white = Game.WhiteColour;
    const int old_black = Game.BlackColour;
    next();
    RecolourMen(GameBoardView(), GamePalette(), old_white, old_black);
    RecolourMoveList(GamePalette(), Game.Moves);
    ShowTallies();
    ShowPlayerTypes();
  });
  SetKeys({CommandKey::F4, CommandKey::F3, partner, key}, sys::KeyState::Enabled);
}

void ChangeLevel(int step) {
  Game.Level = static_cast<int16_t>(Game.Level + step);
  KeepingTextState(ShowLevel);
}

void ChangeThinkTime(float step) {
  float t = Game.MinThinkTime + step;
  if (t < MIN_THINK_LOW) t = MIN_THINK_LOW;
  if (t > MIN_THINK_HIGH) t = MIN_THINK_HIGH;
  Game.MinThinkTime = t;
  KeepingTextState(ShowMinThinkTime);
}

// The instructions viewer's first-call flag lives as long as the program.
int16_t help_first_call = 0;

}  // namespace

void NextWhiteColour() {
  NextColour(Game.WhiteColour, Game.BlackColour);
  ShowWhiteSample();
}

void NextBlackColour() {
  NextColour(Game.BlackColour, Game.WhiteColour);
  ShowBlackSample();
}

void QuitCommand() {
  const PonderingPaused paused;
  sys::SetCommandKey(CommandKey::F1, sys::KeyState::Disabled);
  SoundTone(Game.SoundOn, 1900, 1);
  const CursorAndColours kept = KeepCursorAndColours();
  RunQuitDialog();
  PutBack(kept);
  sys::SetCommandKey(CommandKey::F1, sys::KeyState::Enabled);
}

void SoundCommand() {
  Game.SoundOn = !Game.SoundOn;
  KeepingTextState(ShowSoundLabel);
}

// These leave the cursor after the label on purpose: no save and restore.
void SwitchPlayer(Side side) {
  int16_t& type = Game.PlayerType[side];
  type = type == CMP ? KBD : CMP;
  ShowPlayerTypes();
}

void SwitchWhitePlayer() {
  SwitchPlayer(Side::WHITE);
}

void SwitchBlackPlayer() {
  SwitchPlayer(Side::BLACK);
}

void HelpCommand() {
  const PonderingPaused paused;
  sys::SetCommandKey(CommandKey::F5, sys::KeyState::Disabled);
  const bool pointer_shown = Mouse.MouseCursorShown != 0;
  MouseHide();
  const CursorAndColours kept = KeepCursorAndColours();
  const int old_white = Game.WhiteColour;
  const int old_black = Game.BlackColour;
  {
    // The game time is the time played: reading the instructions does not count. The
    // clocks go on however the viewer is left, an exit from inside it included.
    struct ClocksPaused {
      ClocksPaused() { PauseGameClocks(true); }
      ~ClocksPaused() { PauseGameClocks(false); }
    } paused;
    ShowInstructions({Game.ColourMode, Game.SoundOn}, help_first_call);
  }
  // The window gave back the board as it was before F6 or F9 changed a colour in it.
  RecolourMen(GameBoardView(), GamePalette(), old_white, old_black);
  PutBack(kept);
  if (pointer_shown) MouseShow();
  sys::SetCommandKey(CommandKey::F5, sys::KeyState::Enabled);
}

void NextWhiteColourCommand() {
  ColourCommand(CommandKey::F6, CommandKey::F9, NextWhiteColour);
}
void NextBlackColourCommand() {
  ColourCommand(CommandKey::F9, CommandKey::F6, NextBlackColour);
}

void LevelDown() {
  ChangeLevel(-1);
}
void LevelUp() {
  ChangeLevel(+1);
}

void NextBorderColour() {
  GameState& g = Game;
  if (!g.ColourMode) {
    g.BorderColour = 0;
    return;
  }
  g.BorderColour = static_cast<int16_t>(g.BorderColour + 1);
  if (g.BorderColour > 7 || g.BorderColour < 0) g.BorderColour = 0;
  sys::Screen().SetColour(g.NormalColour, g.BackgroundColour);
  sys::Screen().SetBorder(g.BorderColour);
  RecolourMoveList(GamePalette(), Game.Moves);
}

void MoreThinkTime() {
  ChangeThinkTime(+THINK_STEP);
}
void LessThinkTime() {
  ChangeThinkTime(-THINK_STEP);
}

void InstallCommandKeys() {
  // Cursor left and right do nothing, but while bound they never reach a prompt.
  const std::pair<CommandKey, std::function<void()>> bindings[] = {
      {CommandKey::F1, QuitCommand},
      {CommandKey::F2, SoundCommand},
      {CommandKey::F3, SwitchWhitePlayer},
      {CommandKey::F4, SwitchBlackPlayer},
      {CommandKey::F5, HelpCommand},
      {CommandKey::F6, NextWhiteColourCommand},
      {CommandKey::F7, LevelDown},
      {CommandKey::F8, LevelUp},
      {CommandKey::F9, NextBlackColourCommand},
      {CommandKey::F10, NextBorderColour},
      {CommandKey::Up, MoreThinkTime},
      {CommandKey::Left, [] {}},
      {CommandKey::Right, [] {}},
      {CommandKey::Down, LessThinkTime},
  };
  for (const auto& [key, handler] : bindings) sys::BindCommandKey(key, handler);
  sys::BindClockEvent(ClockTick);
  sys::SetAllCommandKeys(sys::KeyState::Disabled);
  sys::EnableClockEvent(false);
}

}  // namespace velmoran
