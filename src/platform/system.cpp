#include "platform/system.h"

#include <array>
#include <cmath>
#include <deque>

#include "platform/key_codes.h"
#include "platform/mouse_driver.h"

namespace velmoran::sys {
namespace {

struct CommandKey {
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
  std::array<CommandKey, COMMAND_KEYS + 1> commands;
  std::function<void()> clock_handler;
  bool clock_enabled = false;
  bool clock_running = false;
  long last_second = -1;
  std::function<void()> quit_handler;
  bool quit_pending = false;
  bool quit_running = false;
  bool in_step = false;
  bool mouse_cursor_visible = false;
  uint64_t presented_revision = ~0ULL;
  bool presented_cursor = false;
  int presented_row = 0;  // where the text cursor was shown, while it is
  int presented_col = 0;
  double last_present = -1e9;
  double last_poll = -1e9;
};

Layer layer;
constexpr size_t MAX_MOUSE_REPORTS = 32;

// Which command key a key text is, or 0.
int CommandKeyNumber(const std::string& key) {
  if (!IsExtendedKey(key)) return 0;
  const int scan = static_cast<unsigned char>(key[1]);
  if (scan >= SCAN_F1 && scan < SCAN_F1 + 10) return scan - SCAN_F1 + 1;
  switch (scan) {
    case SCAN_UP:
      return 11;
    case SCAN_LEFT:
      return 12;
    case SCAN_RIGHT:
      return 13;
    case SCAN_DOWN:
      return 14;
    default:
      return 0;
  }
}

void RunCommand(int number) {
  CommandKey& key = layer.commands[number];
  key.pending = false;
  if (!key.handler) return;
  key.running = true;
  try {
    key.handler();
  } catch (...) {
    key.running = false;
    throw;
  }
  key.running = false;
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
      layer.quit_pending = true;
      return;
    case InputEvent::Kind::Key:
      break;
  }
  const int number = CommandKeyNumber(event.key);
  if (number == 0 || layer.commands[number].state == KeyState::Disabled) {
    layer.keys.push_back(event.key);
    return;
  }
  CommandKey& key = layer.commands[number];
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
  const bool changed = screen.Revision() != layer.presented_revision ||
                       layer.mouse_cursor_visible != layer.presented_cursor || cursor_moved;
  if (!changed) return;
  // While the program is busy the terminal is redrawn at most 30 times a second.
  if (!force && std::fabs(now - layer.last_present) < 1.0 / 30) return;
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
  layer.clock_running = true;
  try {
    layer.clock_handler();
  } catch (...) {
    layer.clock_running = false;
    throw;
  }
  layer.clock_running = false;
}

void StepInternal(bool force_poll) {
  const double now = layer.devices.clock->Now();
  // The search calls Step very often; the terminal is asked for input every 5 ms.
  if (force_poll || std::fabs(now - layer.last_poll) >= 0.005) {
    layer.last_poll = now;
    while (auto event = layer.devices.terminal->Poll()) Dispatch(*event);
  }
  for (int n = 1; n <= COMMAND_KEYS; ++n) {
    CommandKey& key = layer.commands[n];
    if (key.pending && key.state == KeyState::Enabled && !key.running) RunCommand(n);
  }
  if (layer.quit_pending && layer.quit_handler && !layer.quit_running) {
    // Like the command keys, the quit handler is never entered twice at once: the
    // exit sequence it starts waits at step boundaries of its own.
    layer.quit_pending = false;
    layer.quit_running = true;
    try {
      layer.quit_handler();
    } catch (...) {
      layer.quit_running = false;
      throw;
    }
    layer.quit_running = false;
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

double MonotonicSeconds() {
  return layer.devices.clock->Monotonic();
}

void Step() {
  StepInternal(false);
}

void Idle(double seconds) {
  Present(true);
  // Wake for the next clock second too, so the clock event is on time.
  const double now = layer.devices.clock->Now();
  const double to_next_second = std::floor(now) + 1.0 - now + 0.001;
  layer.devices.terminal->WaitForInput(std::max(0.0, std::min(seconds, to_next_second)));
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
    if (!key.empty()) return key;
    Idle();
  }
}

void BindCommandKey(int number, std::function<void()> handler) {
  if (number < 1 || number > COMMAND_KEYS) return;
  layer.commands[number].handler = std::move(handler);
}

void SetCommandKey(int number, KeyState state) {
  if (number < 1 || number > COMMAND_KEYS) return;
  CommandKey& key = layer.commands[number];
  key.state = state;
  if (state == KeyState::Disabled) key.pending = false;
}

KeyState CommandKeyState(int number) {
  if (number < 1 || number > COMMAND_KEYS) return KeyState::Disabled;
  return layer.commands[number].state;
}

void SetAllCommandKeys(KeyState state) {
  for (int n = 1; n <= COMMAND_KEYS; ++n) SetCommandKey(n, state);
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
