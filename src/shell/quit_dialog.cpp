#include "shell/quit_dialog.h"

#include <array>
#include <cctype>
#include <string>

#include "platform/key_codes.h"
#include "platform/speaker.h"
#include "platform/system.h"
#include "shell/game_state.h"
#include "shell/main_loop.h"

namespace velmoran {
namespace {

inline constexpr int TOP = 11;
inline constexpr int BOTTOM = 13;
inline constexpr int LEFT = 35;
inline constexpr int RIGHT = 45;
inline constexpr uint8_t SHADE = 177;

using WindowCells = std::array<ScreenCell, (BOTTOM - TOP + 1) * (RIGHT - LEFT + 1)>;

WindowCells OpenQuitWindow() {
  TextScreen& s = sys::Screen();
  WindowCells kept{};
  const uint8_t shade = MakeAttr(15, Game.ColourMode ? 4 : 0);
  size_t i = 0;
  for (int row = TOP; row <= BOTTOM; ++row) {
    for (int col = LEFT; col <= RIGHT; ++col) {
      kept[i++] = s.CellAt(row, col);
      s.PutCell(row, col, SHADE, shade);
    }
  }
  s.Locate(12, 37);
  return kept;
}

void CloseQuitWindow(const WindowCells& kept) {
  size_t i = 0;
  for (int row = TOP; row <= BOTTOM; ++row) {
    for (int col = LEFT; col <= RIGHT; ++col, ++i) {
      sys::Screen().PutCell(row, col, kept[i].Char, kept[i].Attr);
    }
  }
}

void Beep() {
  sys::WaitMusicEnd();
  if (Game.SoundOn) {
    sys::Tone(2000, 1);
    sys::Tone(0, 0.1);
  }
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

}  // namespace

void RunQuitDialog() {
  TextScreen& s = sys::Screen();
  const WindowCells kept = OpenQuitWindow();
  Beep();
  if (Game.ColourMode) {
    s.SetColour(31, 4);
  } else {
    s.SetColour(16, 7);
  }
  s.Print("QUIT?  ");
  s.Locate(s.CursorRow(), s.CursorCol() - 1);

  sys::FlushKeys();
  const std::string key = sys::WaitKey();
  if (key == std::string(1, KEY_CTRL_D)) {
    Game.SearchDisplayMode =
        static_cast<int16_t>(Game.SearchDisplayMode >= 2 ? 0 : Game.SearchDisplayMode + 1);
  }
  if (IsYes(key)) {
    s.Print("Y");
    MarkQuit();
    Game.QuitRequested = -1;
    // Between games there is nothing to finish: leave at once.
    if (!Game.ClockRunning) ExitProgram();
  } else {
    s.Print("N");
  }
  CloseQuitWindow(kept);
}

}  // namespace velmoran
