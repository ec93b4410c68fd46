#pragma once
// The neutral machine layer every subsystem uses: the screen, the time of day, step
// boundaries, keys, the fourteen command keys and the one-second clock event.
//
// Command keys and the clock event are delivered only at step boundaries: inside Step,
// which InKey, Idle and the waiting helpers call. A handler runs to completion before
// the interrupted work goes on, and is never entered twice at once.
#include <functional>
#include <optional>
#include <string>

#include "platform/devices.h"
#include "platform/key_codes.h"
#include "platform/text_screen.h"

namespace velmoran::sys {

// Connects the layer to a set of backends and resets its state (keys, bindings, queues).
void Install(const Devices& devices);
const Devices& InstalledDevices();

TextScreen& Screen();

// Seconds since midnight, advancing in ticks of 1/18.2 s.
double TimeOfDay();
inline constexpr double TICKS_PER_SECOND = 18.2;
// Today's local date, when the clock knows it.
std::optional<CalendarDate> Today();
// Seconds of a clock that never jumps, at full resolution: how long work has taken. On
// the virtual twin it moves only while the program waits.
double MonotonicSeconds();

// A step boundary: takes what the terminal delivered, runs due command keys and the
// clock event, and redraws the terminal when the screen changed. Cheap enough to call
// from the search.
void Step();
// Sleeps until input arrives or `seconds` pass (at most), then a step boundary. Every
// waiting loop calls this instead of spinning.
void Idle(double seconds = 0.05);

// One key without waiting: "" when none is waiting. A step boundary. Keys wait in a
// buffer of 16, as on a PC: when it is full the oldest is dropped, with a beep.
std::string InKey();
// Whether a key is waiting, without taking it. A step boundary.
bool KeyWaiting();
// A step boundary that asks the terminal for what it has at once, however recently it
// was asked (InKey alone asks it at most every 5 ms).
void PollInput();
// Reads keys until none is waiting.
void FlushKeys();
// Waits for a key and returns it; "" when the wait is cut short (CutShort).
std::string WaitKey();

// Command keys (CommandKey): each is disabled, enabled, or stopped (pressed, it runs once
// enabled again).
enum class KeyState { Disabled, Enabled, Stopped };
void BindCommandKey(CommandKey key, std::function<void()> handler);
void SetCommandKey(CommandKey key, KeyState state);
KeyState CommandKeyState(CommandKey key);
void SetAllCommandKeys(KeyState state);

void BindClockEvent(std::function<void()> handler);
void EnableClockEvent(bool on);
bool ClockEventEnabled();

// Run at a step boundary when the outside world asks the program to end (a signal,
// Ctrl+C, the terminal lost); run again for a request that comes while it is not running.
void BindQuitEvent(std::function<void()> handler);
// True while every wait must return at once. The first request from outside makes it
// so, whatever the program is waiting for. Once the exit sequence has begun (BeginExit)
// its own waits (music, the closing notice) run again, and only a further request cuts
// them short: that hurries the exit, which still writes its files.
bool CutShort();
void BeginExit();

// Whether the program can be closed at any moment without the time to save.
bool ClosesWithoutNotice();

// The mouse reports the terminal delivered, oldest first (used by the mouse driver).
bool TakeMouseReport(MouseReport& report);
// Whether the terminal should draw the mouse's text cursor.
void SetMouseCursorVisible(bool visible);

// The text beside the screen (side_panel.h), shown by the terminal with the screen where it
// has room; the room it has now.
void SetSidePanel(const SidePanel& panel);
const SidePanel& CurrentSidePanel();
PanelRoom SidePanelRoom();

// Ends the program: unwinds to the entry point, which returns `status`.
struct ProgramEnded {
  int status;
};
[[noreturn]] void EndProgram(int status);

}  // namespace velmoran::sys
