#pragma once
// The toolkit for questions and waits. Every wait returns at once when the program is
// asked from outside to end (sys::CutShort); a question then stays unanswered ("").
#include <string>
#include <string_view>

#include "dialogs/dialog_scene.h"
#include "display/palette.h"

namespace velmoran {

// Waits at the cursor for Y or N, typed or clicked on the "(Y/N)? " just before it, and
// echoes YES or NO in the mover's bright colour of the scene as it stands after the wait.
void AskYesNo(const SceneNow& scene, std::string& answer);
// The same as a question of its own at (row, col): the prompt after a tone (when the sound
// is on), the answer echoed in bright cyan for a moment, then the row blanked from `col`.
void AskYesNoAt(const Palette& palette, bool sound_on, int row, int col, std::string_view prompt,
                std::string& answer);
// A click on the Y or the N of a "(Y/N)? " that ends before (row, col) sets the answer.
void ClickYesNo(std::string& answer, int row, int col);
// A click left of `col` on `row` on a digit from low to high sets the answer to it.
void ClickChoice(std::string& answer, int row, int col, int low, int high);
// Blanks the whole row in the palette's normal colours.
void ClearRow(const Palette& palette, int row);
// Appends "low,low+1,...,high" to the list.
void ListNumbers(std::string& list, int low, int high);
// Waits the given seconds, or until a key or a click ends the wait early.
void Pause(double seconds);
// Waits for a key, whatever was typed before.
void WaitAnyKey();
// Waits for a key (typed before or after) with the text cursor at (row, col); "" when
// the wait is cut short.
std::string WaitKeyAt(int row, int col);

// The terminal's text cursor where a prompt waits for its input. `At` puts it there, and
// a waiting loop calls it on every pass, since a command key may have moved the cursor;
// the cursor is hidden again when the object goes, however the wait ends.
class InputCursor {
 public:
  InputCursor() = default;
  InputCursor(const InputCursor&) = delete;
  InputCursor& operator=(const InputCursor&) = delete;
  ~InputCursor();
  void At(int row, int col);
};

// The cursor's place and colours, kept by whoever draws in the middle of other work.
struct TextState {
  int row = 1;
  int col = 1;
  int attr = 0x07;
};
TextState SaveTextState();
void RestoreTextState(const TextState& state);

// "HH:MM:SS" of a number of seconds (negative counts as 0, past 99 hours "99:59:59").
std::string FormatClock(double seconds);
// The whole part of a number in decimal, without blanks.
std::string NumberText(double x);
// True when the text lies between the decimal texts of low and high, compared as texts
// (for a range of digits: one key that is one of them).
bool InRangeText(std::string_view s, int low, int high);
// A lower-case letter in upper case; any other text unchanged.
std::string UpperLetter(std::string_view s);

}  // namespace velmoran
