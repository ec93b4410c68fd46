#include "shell/quit_dialog.h"

#include <cctype>
#include <string>

#include "core/game_state.h"
#include "dialogs/mouse.h"
#include "dialogs/prompts.h"
#include "dialogs/sound_tone.h"
#include "display/kept_cells.h"
#include "platform/key_codes.h"
#include "platform/speaker.h"
#include "platform/system.h"
#include "shell/main_loop.h"

namespace velmoran {
namespace {

inline constexpr int TOP = 11;
inline constexpr int BOTTOM = 13;
inline constexpr int LEFT = 35;
inline constexpr int RIGHT = 45;
inline constexpr uint8_t SHADE = 177;

KeptCells OpenQuitWindow() {
  TextScreen& s = sys::Screen();
  KeptCells kept = KeptCells::Keep(TOP, LEFT, BOTTOM, RIGHT);
  const uint8_t shade = MakeAttr(15, Game.ColourMode ? 4 : 0);
  for (int row = TOP; row <= BOTTOM; ++row) {
    for (int col = LEFT; col <= RIGHT; ++col) s.PutCell(row, col, SHADE, shade);
  }
  s.Locate(12, 37);
  return kept;
}

void Beep() {
  sys::WaitMusicEnd();
  SoundTone(Game.SoundOn, 2000, 1);
  sys::WaitMusicEnd();
}

bool IsYes(const std::string& key) {
  if (key.size() != 1) return false;
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  return c == 'Y' || c == 'Q' || c == KEY_ESC;
}

void MarkQuit() {
  TextScreen& s = sys::Screen();
  s.SetColour(Game.NormalColour + 8 + 16, Game.BackgroundColour);
  s.Locate(1, 77);
  s.Print("QUIT");
}

// Blinking: bright white on red, or black on white on a monochrome display.
void QuestionColours() {
  if (Game.ColourMode) {
    sys::Screen().SetColour(31, 4);
  } else {
    sys::Screen().SetColour(16, 7);
  }
}

// The answer goes on the question's second blank, in its colours, even when a command
// key that ran during the wait (F3, F4, F10) left the cursor or colours elsewhere.
void WriteAnswer(int row, int col, std::string_view answer) {
  sys::Screen().Locate(row, col);
  QuestionColours();
  sys::Screen().Print(answer);
}

}  // namespace

void RunQuitDialog() {
  TextScreen& s = sys::Screen();
  const KeptCells kept = OpenQuitWindow();
  Beep();
  QuestionColours();
  s.Print("QUIT?  ");
  const int answer_row = s.CursorRow();
  const int answer_col = s.CursorCol() - 1;
  s.Locate(answer_row, answer_col);

  sys::FlushKeys();
  const std::string key = WaitKeyAt(answer_row, answer_col);
  if (key == std::string(1, KEY_CTRL_D)) {
    Game.SearchDisplayMode =
        static_cast<int16_t>(Game.SearchDisplayMode >= 2 ? 0 : Game.SearchDisplayMode + 1);
    ShowMouseReadings(Game.SearchDisplayMode != 0);
  }
  // A request from outside while the window is open is a yes.
  if (IsYes(key) || sys::CutShort()) {
    WriteAnswer(answer_row, answer_col, "Y");
    MarkQuit();
    Game.QuitRequested = true;
    // Between games there is nothing to finish: leave at once.
    if (!Game.ClockRunning) ExitProgram();
  } else {
    WriteAnswer(answer_row, answer_col, "N");
  }
  kept.PutBack();
}

}  // namespace velmoran
