/*
 * Draws the opening screen in a colour or plain scheme and stays there until a key arrives.
 * ShowTitleScreen writes the title and the notices, lets a second pass, then hands over to a
 * Spinner whose steps alternate with polling for a key. Both waits watch the clock through sys and
 * idle in between.
 */
#include "shell/title_screen.h"

#include <array>
#include <cmath>
#include <string>

#include "core/random_source.h"
#include "platform/speaker.h"
#include "platform/system.h"

namespace velmoran {
namespace {

inline constexpr std::array<std::string_view, 3> NOTICES = {
    "COPYRIGHT (C) 2026 THE VELMORAN AUTHORS. FREE TO PLAY, COPY AND SHARE.",
    "AFTER THE OLD NORSE BOARD GAMES OF THE TAFL FAMILY.",
    "PRESS F5 DURING A GAME FOR THE INSTRUCTIONS."};
inline constexpr std::array<uint8_t, 4> SPINNER = {'/', '\\', 179, 196};

// Tests for a changed reading, not a later one, so the reset at midnight also ends the wait.
void WaitUntilTimeChanges() {
  const double start = sys::TimeOfDay();
  while (sys::TimeOfDay() == start) sys::Idle(1.0 / sys::TICKS_PER_SECOND);
}

struct Spinner {
  bool colour;
  int k = 0;

  void Step() {
    TextScreen& s = sys::Screen();
    k = k % 4 + 1;
    if (colour) s.SetColour(8 + RandomInt(7), s.Background());
    // The cursor goes back to where it was, so each glyph overwrites the last one.
    const int row = s.CursorRow();
    const int col = s.CursorCol();
    s.PrintChar(SPINNER[k - 1]);
    s.Locate(row, col);
    WaitUntilTimeChanges();
  }
};

}  // namespace

void ShowTitleScreen(bool colour, bool sound, std::string_view title_line) {
  TextScreen& s = sys::Screen();
  if (colour) {
    s.SetColour(14, 1);
    s.SetBorder(1);
  } else {
    s.SetColour(7, 0);
    s.SetBorder(0);
  }
  s.Clear();
  std::string title(title_line);
  // The empty test comes first because back() needs a character; an empty title becomes a lone
  // full stop.
  if (title.empty() || title.back() != '.') title += '.';
  s.Locate(1, 1);
  s.Print(title.substr(0, TextScreen::COLS));
  for (size_t i = 0; i < NOTICES.size(); ++i) {
    s.Locate(static_cast<int>(i) + 2, 1);
    s.Print(NOTICES[i]);
  }

  // One second, measured as an absolute difference so a wait across midnight ends at once.
  const double start = sys::TimeOfDay();
  while (std::fabs(sys::TimeOfDay() - start) < 1.0) sys::Idle();

  s.Locate(6, 1);
  s.Print("PRESS SPACE BAR TO BEGIN-");
  Spinner spinner{colour};
  spinner.Step();
  if (sound) sys::ToneThenRest(50, 0.1);
  sys::FlushKeys();
  while (sys::InKey().empty()) spinner.Step();
}

}  // namespace velmoran
