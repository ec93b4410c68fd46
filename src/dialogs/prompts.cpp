#include "dialogs/prompts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dialogs/mouse.h"
#include "dialogs/sound_tone.h"
#include "display/side_messages.h"
#include "platform/speaker.h"
#include "platform/system.h"

namespace velmoran {
namespace {

bool IsLowerLetter(std::string_view s) {
  return !s.empty() && s[0] >= 'a' && s[0] <= 'z';
}

void BlanksToLineEnd(int row, int col) {
  TextScreen& screen = sys::Screen();
  screen.Locate(row, col);
  screen.Print(std::string(TextScreen::COLS + 1 - col, ' '));
}

// Waits for Y or N by key or click on the "(Y/N)? " that ends before (row, col); "" when
// the wait is cut short.
std::string ReadYesNo(int row, int col) {
  InputCursor cursor;
  std::string answer;
  while (answer.empty() && !sys::CutShort()) {
    cursor.At(row, col);
    answer = sys::InKey();
    if (IsLowerLetter(answer)) answer = UpperLetter(answer);
    MouseShow();
    MousePoll();
    if (Mouse.MouseButtons != 0) {
      MouseWaitRelease();
      ClickYesNo(answer, row, col);
    }
    if (answer.empty()) sys::Idle();
  }
  return answer;
}

// Waits at the cursor for Y or N and echoes it in the colours `set_echo_colour` sets.
template <class SetEchoColour>
void ReadEchoedYesNo(SetEchoColour set_echo_colour, std::string& answer) {
  TextScreen& screen = sys::Screen();
  const int row = screen.CursorRow();
  const int col = screen.CursorCol();
  sys::FlushKeys();
  for (;;) {
    answer = ReadYesNo(row, col);
    MouseHide();
    // A request to end the program leaves the question unanswered.
    if (sys::CutShort()) {
      answer.clear();
      return;
    }
    screen.Locate(row, col);
    set_echo_colour();
    // Near the right edge the echo shrinks to one letter so it stays on the line.
    if (answer == "Y") {
      screen.Print(col < 79 ? "YES" : "Y");
      return;
    }
    if (answer == "N") {
      screen.Print(col < 80 ? "NO" : "N");
      return;
    }
  }
}

}  // namespace

InputCursor::~InputCursor() {
  sys::Screen().ShowCursor(false);
}

void InputCursor::At(int row, int col) {
  TextScreen& screen = sys::Screen();
  screen.Locate(row, col);
  screen.ShowCursor(true);
}

std::string WaitKeyAt(int row, int col) {
  InputCursor cursor;
  for (;;) {
    cursor.At(row, col);
    std::string key = sys::InKey();
    if (!key.empty() || sys::CutShort()) return key;
    sys::Idle();
  }
}

void AskYesNo(const SceneNow& scene, std::string& answer) {
  const auto set_echo_colour = [&] {
    const DialogScene now = scene();
    SetSideColour(now.palette, now.mover, MessageStyle::Bright);
  };
  ReadEchoedYesNo(set_echo_colour, answer);
}

void AskYesNoAt(const Palette& palette, bool sound_on, int row, int col, std::string_view prompt,
                std::string& answer) {
  TextScreen& screen = sys::Screen();
  BlanksToLineEnd(row, col);
  SoundTone(sound_on, 332, 0.5);
  screen.Locate(row, col);
  screen.Print(prompt);
  const int answer_col = screen.CursorCol();
  // The answer's word stands in bright cyan from the first.
  const auto set_cyan = [&] {
    screen.SetColour(palette.cyan + palette.bright_offset, palette.background);
  };
  ReadEchoedYesNo(set_cyan, answer);
  screen.Locate(row, answer_col);
  set_cyan();
  screen.Print(answer == "Y" ? "YES" : "NO");
  Pause(0.25);
  screen.SetColour(palette.normal, palette.background);
  BlanksToLineEnd(row, col);
}

void ClickYesNo(std::string& answer, int row, int col) {
  if (Mouse.MouseRow != row) return;
  if (Mouse.MouseColumn == col - 6) answer = "Y";
  if (Mouse.MouseColumn == col - 4) answer = "N";
}

void ClickChoice(std::string& answer, int row, int col, int low, int high) {
  if (Mouse.MouseRow != row || Mouse.MouseColumn < 1 || col < Mouse.MouseColumn) return;
  // The mouse cursor must not be taken for the character under it.
  MouseHide();
  const std::string shown(1, static_cast<char>(sys::Screen().CharAt(row, Mouse.MouseColumn)));
  if (InRangeText(shown, low, high)) answer = shown;
}

void ClearRow(const Palette& palette, int row) {
  sys::Screen().SetColour(palette.normal, palette.background);
  BlanksToLineEnd(row, 1);
}

void ListNumbers(std::string& list, int low, int high) {
  for (int n = low; n <= high; ++n) {
    list += NumberText(n);
    if (n < high) list += ',';
  }
}

void Pause(double seconds) {
  sys::FlushKeys();
  sys::WaitMusicEnd();
  if (Mouse.MouseCursorShown) {
    MousePoll();
    MouseWaitRelease();
  }
  const double t0 = sys::TimeOfDay();
  for (;;) {
    // The absolute difference ends a wait that spans midnight at midnight.
    const double waited = std::fabs(sys::TimeOfDay() - t0);
    if (waited >= seconds || sys::CutShort()) return;
    if (!sys::InKey().empty()) return;
    if (Mouse.MouseCursorShown) {
      MousePoll();
      if (Mouse.MouseButtons != 0) {
        MouseWaitRelease();
        return;
      }
    }
    sys::Idle(std::min(0.05, seconds - waited));
  }
}

void WaitAnyKey() {
  sys::FlushKeys();
  while (sys::InKey().empty() && !sys::CutShort()) sys::Idle();
}

TextState SaveTextState() {
  const TextScreen& screen = sys::Screen();
  return {screen.CursorRow(), screen.CursorCol(),
          MakeAttr(screen.Foreground(), screen.Background())};
}

void RestoreTextState(const TextState& state) {
  TextScreen& screen = sys::Screen();
  screen.Locate(state.row, state.col);
  screen.SetColour(AttrFg(state.attr), AttrBg(state.attr));
}

std::string FormatClock(double seconds) {
  if (!(seconds > 0)) seconds = 0;
  const double h = std::floor(seconds / 3600);
  // Two places of hours cannot show 100 or more: the clock stops at its highest reading.
  if (h > 99) return "99:59:59";
  const double r = std::floor(seconds - h * 3600);
  const double m = std::floor(r / 60);
  const double s = std::floor(r - m * 60);
  auto two = [](double x) { return (x < 10 ? "0" : "") + NumberText(x); };
  return two(h) + ":" + two(m) + ":" + two(s);
}

std::string NumberText(double x) {
  char text[400];
  std::snprintf(text, sizeof text, "%.0f", std::floor(x));
  return text;
}

bool InRangeText(std::string_view s, int low, int high) {
  const std::string first = NumberText(low);
  const std::string last = NumberText(high);
  return s >= first && s <= last;
}

std::string UpperLetter(std::string_view s) {
  if (!IsLowerLetter(s)) return std::string(s);
  return std::string(1, static_cast<char>(s[0] - 'a' + 'A'));
}

}  // namespace velmoran
