/*
 * Asks the questions that come before a game and hands back the answers. The two digit questions
 * repeat KeyOrClickedDigit, one pass over keyboard and mouse, with the text cursor kept at the end
 * of the prompt. Once answered, they hide the pointer, echo the digit, pause briefly and blank
 * their line. The yes or no question is left to AskYesNoAt.
 */
#include "dialogs/setup_questions.h"

#include <string>
#include <string_view>

#include "dialogs/mouse.h"
#include "dialogs/prompts.h"
#include "dialogs/sound_tone.h"
#include "platform/speaker.h"
#include "platform/system.h"

namespace velmoran {
namespace {

constexpr int HOME_ROW_LINE = 6;
constexpr int KING_LINE = 3;
constexpr int LEVEL_LINE = 2;

struct Place {
  int row;
  int col;
};

Place CursorPlace() {
  return {sys::Screen().CursorRow(), sys::Screen().CursorCol()};
}

// One pass of a numeric question's wait: a key, or a click on a digit of the prompt.
std::string KeyOrClickedDigit(Place after_prompt, int low, int high) {
  std::string key = sys::InKey();
  if (!key.empty() && key[0] >= 'a' && key[0] <= 'z') key = UpperLetter(key);
  MouseShow();
  MousePoll();
  if (Mouse.MouseButtons != 0) {
    MouseWaitRelease();
    MouseHide();
    // A click that hits no listed digit leaves this pass's key as it was.
    ClickChoice(key, after_prompt.row, after_prompt.col, low, high);
  }
  return key;
}

// The value of the digits a text starts with, 0 when it starts with none.
int LeadingNumber(std::string_view text) {
  int value = 0;
  for (char c : text) {
    // 999 still takes one more digit and 1000 takes none, so the value stays at 9999 or below and
    // cannot overflow.
    if (c < '0' || c > '9' || value > 999) break;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Writes the level question with its tone; returns the place after it.
Place WriteLevelQuestion(const Palette& palette, bool sound_on, int max_level) {
  TextScreen& screen = sys::Screen();
  ClearRow(palette, LEVEL_LINE);
  SoundTone(sound_on, 432, 0.5);
  screen.SetColour(palette.echo, palette.background);
  screen.Locate(LEVEL_LINE, 1);
  std::string list;
  ListNumbers(list, 1, max_level);
  screen.Print("DIFFICULTY LEVEL (" + list + ")? ");
  return CursorPlace();
}

}  // namespace

BoardSize SetBoardSize() {
  MouseHide();
  return BoardSize{9, 9};
}

void AskHomeRow(const Palette& palette, bool& white_home_at_bottom) {
  TextScreen& screen = sys::Screen();
  white_home_at_bottom = false;
  ClearRow(palette, HOME_ROW_LINE);
  screen.SetColour(palette.cyan + palette.bright_offset, palette.background);
  screen.Locate(HOME_ROW_LINE, 1);
  screen.Print("WHITE HOME ROW AT BOTTOM (1) OR TOP (2) OF SCREEN? ");
  // This place serves the text cursor, the right-hand limit for clicks and the echo.
  const Place after = CursorPlace();
  sys::FlushKeys();
  std::string answer;
  {
    InputCursor cursor;
    while (answer != "1" && answer != "2") {
      cursor.At(after.row, after.col);
      answer = KeyOrClickedDigit(after, 1, 2);
      if (answer.empty()) sys::Idle();
    }
  }
  screen.SetColour(palette.echo, palette.background);
  screen.Locate(after.row, after.col);
  screen.Print(answer);
  white_home_at_bottom = answer == "1";
  // With the pointer hidden, Pause skips its mouse checks: a key can still cut the half second
  // short, a click cannot.
  MouseHide();
  Pause(0.5);
  ClearRow(palette, HOME_ROW_LINE);
}

bool AskKingOption(const Palette& palette, bool sound_on) {
  // AskYesNoAt prints the prompt in the colour it finds, so bright red is set first.
  sys::Screen().SetColour(palette.red + palette.bright_offset, palette.background);
  std::string answer;
  AskYesNoAt(palette, sound_on, KING_LINE, 1, "PERMIT KING TO ASSIST IN CAPTURES (Y/N)? ", answer);
  // An unanswered question counts as no.
  return answer == "Y";
}

void ShowKingOption(const Palette& palette, bool king_assists) {
  TextScreen& screen = sys::Screen();
  screen.SetColour(palette.normal, palette.background);
  screen.Locate(1, 53);
  // The 28 blanks from column 53 reach column 80 and wipe an earlier notice, whose 16 characters
  // fill columns 55 to 70.
  screen.Print(std::string(28, ' '));
  screen.Locate(1, 55);
  if (king_assists) screen.Print("KING CAN CAPTURE");
}

int AskLevel(const Palette& palette, const bool& sound_on, int max_level) {
  TextScreen& screen = sys::Screen();
  for (;;) {
    const Place after = WriteLevelQuestion(palette, sound_on, max_level);
    sys::WaitMusicEnd();
    // Flushing after the tone has ended also drops keys typed while it sounded.
    sys::FlushKeys();
    std::string key;
    {
      InputCursor cursor;
      while (key.empty()) {
        cursor.At(after.row, after.col);
        key = KeyOrClickedDigit(after, 1, max_level);
        if (key.empty()) sys::Idle();
      }
    }
    MouseHide();
    screen.Locate(after.row, after.col);
    // Anything but a listed digit asks the whole question again.
    if (!InRangeText(key, 1, max_level)) continue;
    screen.SetColour(palette.echo, palette.background);
    screen.Print(key);
    Pause(0.25);
    const int level = LeadingNumber(key);
    // InRangeText compares texts, so with max_level 9 a key text "12" would pass between "1" and
    // "9"; its number, 12, is refused here.
    if (level < 1 || level > max_level) continue;
    screen.SetColour(palette.normal, palette.background);
    screen.Locate(LEVEL_LINE, 1);
    screen.Print(std::string(80, ' '));
    return level;
  }
}

}  // namespace velmoran
