#include "platform/system.h"

#include <array>
#include <cmath>
#include <deque>
#include <optional>

#include "platform/key_codes.h"
#include "platform/mouse_driver.h"

namespace velmoran::sys {
namespace {

struct BoundKey {
  std::function<void()> handler;
  KeyState state = KeyState::Disabled;
  bool running = false;
  bool pending = false;  // pressed while stopped or while its handler ran
};

struct Layer {
  Devices devices;
  TextScreen screen;
  std::deque<std::string> keys;
  std::deque<MouseReport> mouse_reports;
  std::array<BoundKey, COMMAND_KEYS + 1> commands;  // by KeyNumber; slot 0 unused
  std::function<void()> clock_handler;
  bool clock_enabled = false;
  bool clock_running = false;
  long last_second = -1;
  std::function<void()> quit_handler;
  bool quit_pending = false;
  bool quit_running = false;
  int quit_requests = 0;         // from outside, before the exit began
  int requests_during_exit = 0;  // from outside, once it had begun
  bool exit_begun = false;
  bool flooded = false;  // the last poll stopped at its limit with input still waiting
  bool in_step = false;
  bool mouse_cursor_visible = false;
  uint64_t presented_revision = ~0ULL;
  SidePanel side_panel;
  uint64_t side_panel_revision = 0;
  uint64_t presented_panel_revision = 0;
  bool presented_cursor = false;
  int presented_row = 0;  // where the text cursor was shown, while it is
  int presented_col = 0;
  double last_present = -1e9;
  double last_poll = -1e9;
  double last_beep = -1e9;
};

Layer layer;
constexpr size_t MAX_MOUSE_REPORTS = 32;
// Events taken from the terminal in one step, so that a step always ends.
constexpr int MAX_EVENTS_PER_STEP = 256;
constexpr double POLL_INTERVAL = 0.005;
// After a poll that stopped at its limit, the waits rest this long before the next.
constexpr double FLOOD_REST = 0.02;
// Times compared after a rest of exactly the time left may differ in the last digits.
constexpr double CLOCK_SLACK = 1e-6;
constexpr SoundSegment FULL_BUFFER_BEEP{880, 1 / TICKS_PER_SECOND};
constexpr double BEEP_INTERVAL = 1.0;

// Marks a handler as running for as long as it runs, however it is left (the exit
// sequence unwinds through it).
class RunningFlag {
 public:
  explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~RunningFlag() { flag_ = false; }
  RunningFlag(const RunningFlag&) = delete;
  RunningFlag& operator=(const RunningFlag&) = delete;

 private:
  bool& flag_;
};

// Which command key a key text is, or 0.
int CommandKeyNumber(const std::string& key) {
  if (!IsExtendedKey(key)) return 0;
  const int scan = static_cast<unsigned char>(key[1]);
  if (scan >= SCAN_F1 && scan < SCAN_F1 + 10) return scan - SCAN_F1 + 1;
  switch (scan) {
    case SCAN_UP:
      return KeyNumber(CommandKey::Up);
    case SCAN_LEFT:
      return KeyNumber(CommandKey::Left);
    case SCAN_RIGHT:
      return KeyNumber(CommandKey::Right);
    case SCAN_DOWN:
      return KeyNumber(CommandKey::Down);
    default:
      return 0;
  }
}

void RunCommand(int number) {
  BoundKey& key = layer.commands[number];
  key.pending = false;
  if (!key.handler) return;
  const RunningFlag running(key.running);
  key.handler();
}

// The oldest key goes when the buffer is full, with a beep while the speaker is silent.
// Under endless input the beeps come at most once a second, so that waiting for the
// music to end still ends.
void QueueKey(const std::string& key) {
  if (layer.keys.size() >= KEY_BUFFER_KEYS) {
    layer.keys.pop_front();
    SpeakerDevice* speaker = layer.devices.speaker;
    const double now = layer.devices.clock->Now();
    if (speaker != nullptr && speaker->QueuedSeconds() <= 0 &&
        std::fabs(now - layer.last_beep) >= BEEP_INTERVAL) {
      speaker->Queue(FULL_BUFFER_BEEP);
      layer.last_beep = now;
    }
  }
  layer.keys.push_back(key);
}

void NoteQuitRequest() {
  if (layer.exit_begun) {
    ++layer.requests_during_exit;
  } else {
    ++layer.quit_requests;
  }
  layer.quit_pending = true;
}

void Dispatch(const InputEvent& event) {
  switch (event.kind) {
    case InputEvent::Kind::Mouse:
      // Only changes of the buttons need to wait their turn; a move merely updates the
      // last report, so a mouse moved during a long search leaves no backlog.
      if (!layer.mouse_reports.empty() &&
          layer.mouse_reports.back().Buttons == event.mouse.Buttons) {
        layer.mouse_reports.back() = event.mouse;
      } else {
        layer.mouse_reports.push_back(event.mouse);
      }
      // Clicks nobody reads (no driver, or a long search) are not kept for ever.
      if (layer.mouse_reports.size() > MAX_MOUSE_REPORTS) layer.mouse_reports.pop_front();
      return;
    case InputEvent::Kind::Quit:
      NoteQuitRequest();
      return;
    case InputEvent::Kind::Key:
      break;
  }
  const int number = CommandKeyNumber(event.key);
  if (number == 0 || layer.commands[number].state == KeyState::Disabled) {
    QueueKey(event.key);
    return;
  }
  BoundKey& key = layer.commands[number];
  if (key.state == KeyState::Stopped || key.running) {
    key.pending = true;
    return;
  }
  RunCommand(number);
}

void Present(bool force) {
  const double now = layer.devices.clock->Now();
  const TextScreen& screen = layer.screen;
  // A shown text cursor that moved is a change of the picture too.
  const bool cursor_moved = screen.CursorShown() && (screen.CursorRow() != layer.presented_row ||
                                                     screen.CursorCol() != layer.presented_col);
  const bool panel_changed = layer.side_panel_revision != layer.presented_panel_revision;
  const bool changed = screen.Revision() != layer.presented_revision || panel_changed ||
                       layer.mouse_cursor_visible != layer.presented_cursor || cursor_moved;
  if (!changed) return;
  // While the program is busy the terminal is redrawn at most 30 times a second.
  if (!force && std::fabs(now - layer.last_present) < 1.0 / 30) return;
  if (panel_changed) layer.devices.terminal->PresentSidePanel(layer.side_panel);
  layer.presented_panel_revision = layer.side_panel_revision;
  layer.devices.terminal->Present(layer.screen, layer.mouse_cursor_visible);
  layer.presented_revision = layer.screen.Revision();
  layer.presented_cursor = layer.mouse_cursor_visible;
  layer.presented_row = screen.CursorRow();
  layer.presented_col = screen.CursorCol();
  layer.last_present = now;
}

void DeliverClockEvent() {
  const long second = static_cast<long>(std::floor(TimeOfDay()));
  if (second == layer.last_second) return;
  layer.last_second = second;
  if (!layer.clock_enabled || layer.clock_running || !layer.clock_handler) return;
  const RunningFlag running(layer.clock_running);
  layer.clock_handler();
}

// At most a step's worth of events; `flooded` tells the waits to rest before the next.
void PollTerminal() {
  int taken = 0;
  while (taken < MAX_EVENTS_PER_STEP) {
    std::optional<InputEvent> event = layer.devices.terminal->Poll();
    if (!event) break;
    ++taken;
    Dispatch(*event);
  }
  layer.flooded = taken == MAX_EVENTS_PER_STEP;
}

void StepInternal(bool force_poll) {
  const double now = layer.devices.clock->Now();
  // The search calls Step very often; the terminal is asked for input every 5 ms. Input
  // that comes faster than it is read is read no more often than every FLOOD_REST.
  const double since = std::fabs(now - layer.last_poll);
  const bool due =
      layer.flooded ? since >= FLOOD_REST - CLOCK_SLACK : force_poll || since >= POLL_INTERVAL;
  if (due) {
    layer.last_poll = now;
    PollTerminal();
  }
  for (int n = 1; n <= COMMAND_KEYS; ++n) {
    BoundKey& key = layer.commands[n];
    if (key.pending && key.state == KeyState::Enabled && !key.running) RunCommand(n);
  }
  if (layer.quit_pending && layer.quit_handler && !layer.quit_running) {
    // Like the command keys, the quit handler is never entered twice at once: the
    // exit sequence it starts waits at step boundaries of its own.
    layer.quit_pending = false;
    const RunningFlag running(layer.quit_running);
    layer.quit_handler();
  }
  DeliverClockEvent();
  Present(false);
}

}  // namespace

void Install(const Devices& devices) {
  layer = Layer{};
  layer.devices = devices;
  ForgetMouseDriver();
}

void SetSidePanel(const SidePanel& panel) {
  if (panel == layer.side_panel) return;
  layer.side_panel = panel;
  ++layer.side_panel_revision;
}

const SidePanel& CurrentSidePanel() {
  return layer.side_panel;
}

PanelRoom SidePanelRoom() {
  return layer.devices.terminal ? layer.devices.terminal->SidePanelRoom() : PanelRoom{};
}

const Devices& InstalledDevices() {
  return layer.devices;
}

TextScreen& Screen() {
  return layer.screen;
}

double TimeOfDay() {
  const double now = layer.devices.clock->Now();
  return std::floor(now * TICKS_PER_SECOND) / TICKS_PER_SECOND;
}

std::optional<CalendarDate> Today() {
  return layer.devices.clock->Today();
}

bool ClosesWithoutNotice() {
  return layer.devices.terminal->ClosesWithoutNotice();
}

double MonotonicSeconds() {
  return layer.devices.clock->Monotonic();
}

void Step() {
  StepInternal(false);
}

void Idle(double seconds) {
  Present(true);
  layer.devices.speaker->Rest();
  // Wake for the next clock second too, so the clock event is on time.
  const double now = layer.devices.clock->Now();
  const double to_next_second = std::floor(now) + 1.0 - now + 0.001;
  const double wait = std::max(0.0, std::min(seconds, to_next_second));
  if (layer.flooded) {
    // Input keeps coming faster than anyone types: rest until the next poll is due
    // instead of reading on and on.
    const double since = std::fabs(now - layer.last_poll);
    const double rest = std::max(FLOOD_REST - since, POLL_INTERVAL);
    layer.devices.terminal->Rest(std::min(wait, rest));
  } else {
    layer.devices.terminal->WaitForInput(wait);
  }
  StepInternal(true);
}

std::string InKey() {
  // The search asks for keys every few moves; the terminal itself is asked at most every
  // 5 ms (a waiting loop's Idle asks it at once anyway).
  StepInternal(false);
  if (layer.keys.empty()) return "";
  std::string key = layer.keys.front();
  layer.keys.pop_front();
  return key;
}

bool KeyWaiting() {
  StepInternal(false);
  return !layer.keys.empty();
}

void PollInput() {
  StepInternal(true);
}

void FlushKeys() {
  StepInternal(true);
  layer.keys.clear();
}

std::string WaitKey() {
  for (;;) {
    std::string key = InKey();
    if (!key.empty() || CutShort()) return key;
    Idle();
  }
}

void BindCommandKey(CommandKey key, std::function<void()> handler) {
  const int number = KeyNumber(key);
  if (number < 1 || number > COMMAND_KEYS) return;
  layer.commands[number].handler = std::move(handler);
}

void SetCommandKey(CommandKey key, KeyState state) {
  const int number = KeyNumber(key);
  if (number < 1 || number > COMMAND_KEYS) return;
  BoundKey& bound = layer.commands[number];
  bound.state = state;
  if (state == KeyState::Disabled) bound.pending = false;
}

KeyState CommandKeyState(CommandKey key) {
  const int number = KeyNumber(key);
  if (number < 1 || number > COMMAND_KEYS) return KeyState::Disabled;
  return layer.commands[number].state;
}

void SetAllCommandKeys(KeyState state) {
  for (int n = 1; n <= COMMAND_KEYS; ++n) SetCommandKey(CommandKeyOf(n), state);
}

void BindClockEvent(std::function<void()> handler) {
  layer.clock_handler = std::move(handler);
}

void EnableClockEvent(bool on) {
  if (on && !layer.clock_enabled) {
    // Seconds that passed while the event was off are not delivered late.
    layer.last_second = static_cast<long>(std::floor(TimeOfDay()));
  }
  layer.clock_enabled = on;
}

bool ClockEventEnabled() {
  return layer.clock_enabled;
}

void BindQuitEvent(std::function<void()> handler) {
  layer.quit_handler = std::move(handler);
}

bool CutShort() {
  if (layer.exit_begun) return layer.requests_during_exit > 0 || layer.quit_requests > 1;
  return layer.quit_requests > 0;
}

void BeginExit() {
  layer.exit_begun = true;
}

bool TakeMouseReport(MouseReport& report) {
  if (layer.mouse_reports.empty()) {
    StepInternal(true);
    if (layer.mouse_reports.empty()) return false;
  }
  report = layer.mouse_reports.front();
  layer.mouse_reports.pop_front();
  return true;
}

void SetMouseCursorVisible(bool visible) {
  layer.mouse_cursor_visible = visible;
}

void EndProgram(int status) {
  Present(true);
  throw ProgramEnded{status};
}

}  // namespace velmoran::sys
