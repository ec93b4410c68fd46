#pragma once
// Virtual twins of the devices, for tests: a clock that moves only while the program
// waits, a terminal fed by a script of keys and clicks, a speaker that logs, and files
// in memory that can be made to fail. A whole game runs in milliseconds, always alike.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/devices.h"

namespace velmoran {

class VirtualClock : public ClockDevice {
 public:
  double Now() override { return now_; }
  void Set(double seconds_since_midnight) { now_ = seconds_since_midnight; }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 12 * 3600.0;  // noon
};

// Thrown from a wait when the script has nothing more to give.
struct ScriptFinished {};

class VirtualTerminal : public TerminalDevice {
 public:
  using Trigger = std::function<bool(const TextScreen&)>;

  explicit VirtualTerminal(VirtualClock& clock) : clock_(clock) {}

  // Script steps run in order. A step waits for its trigger (checked whenever the
  // program waits), then delivers its events `delay` seconds later, `spacing` apart.
  void When(Trigger trigger, std::vector<InputEvent> events, double delay = 0.1,
            double spacing = 0.1);
  void WhenText(const std::string& text, std::vector<InputEvent> events, double delay = 0.1,
                double spacing = 0.1);
  // Events without a trigger: after the previous step's events.
  void Then(std::vector<InputEvent> events, double delay = 0.1, double spacing = 0.1);
  // Ends the run (ScriptFinished) as soon as the trigger holds at a wait.
  void StopWhen(Trigger trigger);
  void StopWhenText(const std::string& text);
  // Where the events of a step come from when it is due, if not from the script itself
  // (the step's number; the script's events stand for how many to expect).
  using EventSource = std::function<std::vector<InputEvent>(size_t step, size_t count)>;
  void SetEventSource(EventSource source) { source_ = std::move(source); }
  // Once the script is done and this many seconds pass in waits, the run ends.
  void SetLinger(double seconds) { linger_ = seconds; }
  // The run ends when the virtual clock passes this many seconds from the start.
  void SetTimeLimit(double seconds) { time_limit_ = seconds; }
  void SetMouseButtons(int buttons) { mouse_buttons_ = buttons; }
  void SetMonochrome(bool monochrome) { monochrome_ = monochrome; }
  // The cells beside the screen, as a larger terminal has them; none at first (80 x 25).
  void SetSidePanelRoom(PanelRoom room) { panel_room_ = room; }
  void SetClosesWithoutNotice(bool closes) { closes_without_notice_ = closes; }

  // Events for building scripts.
  static InputEvent Key(const std::string& key_text);
  static std::vector<InputEvent> Keys(const std::string& typed);  // one event a character
  static InputEvent Press(int row, int col, int buttons = 1);     // text cell, 1-based
  static InputEvent Release(int row, int col);
  static std::vector<InputEvent> Click(int row, int col);
  static InputEvent QuitSignal();

  // What the program last presented.
  const TextScreen& Shown() const { return shown_; }
  bool MouseCursorShown() const { return cursor_shown_; }
  size_t Waits() const { return waits_; }
  bool ScriptDone() const;
  // The side panel as the program last presented it, and the lines this room shows of it.
  const SidePanel& ShownSidePanel() const { return panel_; }
  std::vector<PanelLine> VisibleSidePanel() const { return VisiblePanelLines(panel_, panel_room_); }

  void Present(const TextScreen& screen, bool mouse_cursor_shown) override;
  std::optional<InputEvent> Poll() override;
  void WaitForInput(double seconds) override;
  // Time passes whatever is waiting (a flood of scripted events).
  void Rest(double seconds) override;
  int MouseButtonCount() override { return mouse_buttons_; }
  bool IsMonochrome() override { return monochrome_; }
  void PresentSidePanel(const SidePanel& panel) override { panel_ = panel; }
  PanelRoom SidePanelRoom() override { return panel_room_; }
  bool ClosesWithoutNotice() override { return closes_without_notice_; }

 private:
  struct Timed {
    double at;
    InputEvent event;
  };
  struct ScriptStep {
    Trigger trigger;  // empty: follows the previous step at once
    std::vector<InputEvent> events;
    double delay;
    double spacing;
    bool stop = false;
  };

  void Release(double now);
  void FireDueSteps();

  VirtualClock& clock_;
  TextScreen shown_;
  bool cursor_shown_ = false;
  std::vector<ScriptStep> steps_;
  EventSource source_;
  size_t next_step_ = 0;
  std::vector<Timed> scheduled_;  // released when the clock reaches them
  std::vector<InputEvent> ready_;
  double start_ = -1;
  double done_since_ = -1;
  double linger_ = 5;
  double time_limit_ = 48 * 3600.0;
  int mouse_buttons_ = 3;
  bool monochrome_ = false;
  bool closes_without_notice_ = false;
  size_t waits_ = 0;
  SidePanel panel_;
  PanelRoom panel_room_;
};

class VirtualSpeaker : public SpeakerDevice {
 public:
  struct Entry {
    double at;  // virtual time the segment starts to sound
    SoundSegment segment;
  };
  explicit VirtualSpeaker(VirtualClock& clock) : clock_(clock) {}
  void Queue(const SoundSegment& segment) override;
  double QueuedSeconds() override;
  const std::vector<Entry>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }
  // The frequencies of the sounding (non-rest) segments, in order.
  std::vector<double> Frequencies() const;

 private:
  VirtualClock& clock_;
  double queue_end_ = 0;
  std::vector<Entry> log_;
};

class MemoryFiles : public FileStore {
 public:
  std::map<std::string, std::string> files;      // the current directory
  std::map<std::string, std::string> installed;  // the copies installed with the program
  bool read_only = false;  // every write and delete fails, the files stay
  bool unreadable = false;  // every read fails

  std::optional<std::string> Read(const std::string& name, size_t max_bytes) override;
  bool Write(const std::string& name, std::string_view bytes) override;
  bool Remove(const std::string& name) override;
  bool Exists(const std::string& name) override;
  std::optional<std::string> ReadInstalled(const std::string& name, size_t max_bytes) override;
};

// All four twins, installed into the system layer.
struct VirtualPlatform {
  VirtualClock clock;
  VirtualTerminal terminal{clock};
  VirtualSpeaker speaker{clock};
  MemoryFiles files;

  // Installs these devices into the system layer (resetting it).
  void Install();
  Devices AsDevices();
};

}  // namespace velmoran
