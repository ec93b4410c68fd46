#pragma once
// The small interfaces behind which the machine's devices stand. Each has a real backend
// (src/platform/real) and a virtual twin for tests (src/platform/virtual). Game code
// never talks to these directly: it uses system.h, speaker.h, mouse_driver.h, files.h.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/side_panel.h"
#include "platform/text_screen.h"

namespace velmoran {

// The mouse as a driver reports it: pixels of the 640 x 200 grid, 8 x 8 per text cell.
struct MouseReport {
  int X = 0;
  int Y = 0;
  int Buttons = 0;  // bit 0 left, bit 1 right, bit 2 middle
};

// One thing that arrived from the terminal: a key text (see key_codes.h), a mouse
// report, or a request from outside to end the program (a signal).
struct InputEvent {
  enum class Kind { Key, Mouse, Quit } kind = Kind::Key;
  std::string key;
  MouseReport mouse;
};

// Wall-clock time. Seconds since midnight, continuous (the 18.2 Hz tick is applied above).
class ClockDevice {
 public:
  virtual ~ClockDevice() = default;
  virtual double Now() = 0;
  // Seconds on a clock that never jumps (no midnight, no setting of the time), for
  // measuring how long the program's own work has taken. A twin may use Now().
  virtual double Monotonic() { return Now(); }
};

// The console and its input: draws the cell model, delivers keys and mouse reports, and
// sleeps until input arrives.
class TerminalDevice {
 public:
  virtual ~TerminalDevice() = default;
  // Draws the screen; mouse_cursor_shown asks for the text cursor (a diamond) over the
  // cell under the mouse.
  virtual void Present(const TextScreen& screen, bool mouse_cursor_shown) = 0;
  virtual std::optional<InputEvent> Poll() = 0;
  // Returns when input may be waiting or after at most `seconds`.
  virtual void WaitForInput(double seconds) = 0;
  // Sleeps for `seconds` even while input is waiting (input that comes faster than it
  // is read); only a request to end the program wakes it early.
  virtual void Rest(double seconds) { WaitForInput(seconds); }
  // Buttons of the mouse, 0 when there is none.
  virtual int MouseButtonCount() = 0;
  // True when the terminal shows no colours at all: the display then counts as a
  // monochrome one, as an old PC's firmware would report it.
  virtual bool IsMonochrome() = 0;
  // The text beside the screen, drawn with the next Present where there is room for it.
  virtual void PresentSidePanel(const SidePanel& panel) { (void)panel; }
  // The cells beside the screen the backend has now; none by default.
  virtual PanelRoom SidePanelRoom() { return {}; }
  // True where the program can be closed at any moment without the time to save (a
  // browser's tab): the game then keeps its saved game current at every turn.
  virtual bool ClosesWithoutNotice() { return false; }
};

// One sound of the speaker queue: a square wave (hz = 0 is silence) for `seconds`.
struct SoundSegment {
  double Hz = 0;
  double Seconds = 0;
  friend bool operator==(const SoundSegment&, const SoundSegment&) = default;
};

class SpeakerDevice {
 public:
  virtual ~SpeakerDevice() = default;
  // Appends to the background queue.
  virtual void Queue(const SoundSegment& segment) = 0;
  // Seconds of queued sound not yet played; 0 when the queue is empty.
  virtual double QueuedSeconds() = 0;
  // The program is about to wait for input: a device with nothing left to play may rest
  // until the next Queue.
  virtual void Rest() {}
};

// Text files in the current directory.
class FileStore {
 public:
  virtual ~FileStore() = default;
  // The file's bytes, at most max_bytes of them; nothing when it cannot be read.
  virtual std::optional<std::string> Read(const std::string& name, size_t max_bytes) = 0;
  // Replaces the file as a whole: afterwards it holds either the old or the new bytes,
  // never a mixture. False when the write failed (the old file then stays).
  virtual bool Write(const std::string& name, std::string_view bytes) = 0;
  virtual bool Remove(const std::string& name) = 0;
  virtual bool Exists(const std::string& name) = 0;
  // The copy installed with the program (for the instructions), when there is one.
  virtual std::optional<std::string> ReadInstalled(const std::string& name, size_t max_bytes) = 0;
};

struct Devices {
  ClockDevice* clock = nullptr;
  TerminalDevice* terminal = nullptr;
  SpeakerDevice* speaker = nullptr;
  FileStore* files = nullptr;
};

}  // namespace velmoran
