/*
 * Plays a scripted session against devices held in memory, where waiting moves a virtual clock
 * instead of sleeping. WaitForInput drives the script: when no event is outstanding, FireDueSteps
 * tests the next step against the last presented screen and schedules its events. Release then
 * moves the events whose time has come to the ready list, and Poll hands them out one at a time.
 * The speaker places its segments on the same clock. Steps play in the order they were added.
 */
#include "platform/virtual/virtual_platform.h"

#include <algorithm>

#include "platform/system.h"

namespace velmoran {

// ---- terminal -------------------------------------------------------------------------

void VirtualTerminal::When(Trigger trigger, std::vector<InputEvent> events, double delay,
                           double spacing) {
  steps_.push_back({std::move(trigger), std::move(events), delay, spacing});
}

void VirtualTerminal::WhenText(const std::string& text, std::vector<InputEvent> events,
                               double delay, double spacing) {
  When(
      [text](const TextScreen& screen) {
        for (int row = 1; row <= TextScreen::ROWS; ++row) {
          // Rows are searched one by one, so a text that wraps onto the next row does not match.
          if (screen.RowText(row).find(text) != std::string::npos) return true;
        }
        return false;
      },
      std::move(events), delay, spacing);
}

void VirtualTerminal::Then(std::vector<InputEvent> events, double delay, double spacing) {
  steps_.push_back({Trigger{}, std::move(events), delay, spacing});
}

void VirtualTerminal::StopWhen(Trigger trigger) {
  steps_.push_back({std::move(trigger), {}, 0, 0, true});
}

void VirtualTerminal::StopWhenText(const std::string& text) {
  WhenText(text, {});
  // WhenText has just appended the step, so the last one is the one to mark.
  steps_.back().stop = true;
}

InputEvent VirtualTerminal::Key(const std::string& key_text) {
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.key = key_text;
  return event;
}

std::vector<InputEvent> VirtualTerminal::Keys(const std::string& typed) {
  std::vector<InputEvent> events;
  for (char c : typed) events.push_back(Key(std::string(1, c)));
  return events;
}

InputEvent VirtualTerminal::Press(int row, int col, int buttons) {
  InputEvent event;
  event.kind = InputEvent::Kind::Mouse;
  // A text cell is 8 units wide and high in mouse coordinates, counted from 0: row 2, column 3
  // becomes x 16, y 8.
  event.mouse = MouseReport{(col - 1) * 8, (row - 1) * 8, buttons};
  return event;
}

InputEvent VirtualTerminal::Release(int row, int col) { return Press(row, col, 0); }

std::vector<InputEvent> VirtualTerminal::Click(int row, int col) {
  return {Press(row, col), Release(row, col)};
}

InputEvent VirtualTerminal::QuitSignal() {
  InputEvent event;
  event.kind = InputEvent::Kind::Quit;
  return event;
}

bool VirtualTerminal::ScriptDone() const {
  // Events that are ready but not yet polled still count as unfinished script.
  return next_step_ >= steps_.size() && scheduled_.empty() && ready_.empty();
}

void VirtualTerminal::Present(const TextScreen& screen, bool mouse_cursor_shown) {
  shown_ = screen;
  cursor_shown_ = mouse_cursor_shown;
}

void VirtualTerminal::Release(double now) {
  // The sort must be stable: events with equal times, as with a spacing of 0, have to keep their
  // typed order.
  std::stable_sort(scheduled_.begin(), scheduled_.end(),
                   [](const Timed& a, const Timed& b) { return a.at < b.at; });
  size_t due = 0;
  while (due < scheduled_.size() && scheduled_[due].at <= now) {
    ready_.push_back(scheduled_[due].event);
    ++due;
  }
  scheduled_.erase(scheduled_.begin(), scheduled_.begin() + static_cast<long>(due));
}

void VirtualTerminal::FireDueSteps() {
  const double now = clock_.Now();
  while (next_step_ < steps_.size()) {
    ScriptStep& step = steps_[next_step_];
    double base = now;
    if (step.trigger) {
      // A step whose trigger does not hold blocks all later ones; it is tested again at a later
      // wait.
      if (!step.trigger(shown_)) return;
      if (step.stop) throw ScriptFinished{};
    } else {
      for (const Timed& t : scheduled_) base = std::max(base, t.at);
    }
    // The source gets the step number and the scripted event count, and its answer replaces the
    // scripted events before they are given times.
    if (source_) step.events = source_(next_step_, step.events.size());
    double at = base + step.delay;
    // With base 100, delay 0.1 and spacing 0.1, three events fall at 100.1, 100.2 and 100.3.
    for (const InputEvent& event : step.events) {
      scheduled_.push_back({at, event});
      at += step.spacing;
    }
    ++next_step_;
    // A triggered step waits for its own events before the next trigger is looked at,
    // so that a trigger sees the screen those events produced.
    if (!scheduled_.empty()) return;
  }
}

std::optional<InputEvent> VirtualTerminal::Poll() {
  // Events that fell due since the last release are collected first, so the program gets them
  // without another wait.
  Release(clock_.Now());
  if (ready_.empty()) return std::nullopt;
  InputEvent event = ready_.front();
  ready_.erase(ready_.begin());
  return event;
}

void VirtualTerminal::WaitForInput(double seconds) {
  ++waits_;
  const double now = clock_.Now();
  if (start_ < 0) start_ = now;
  // The limit counts from the first wait, not from construction, and stops a program that waits
  // forever for a trigger.
  if (now - start_ > time_limit_) throw ScriptFinished{};
  // Steps are looked at only when the program has consumed all earlier events, so the trigger sees
  // the screen they led to.
  if (scheduled_.empty() && ready_.empty()) FireDueSteps();
  if (!ready_.empty()) return;

  const double target = now + std::max(0.0, seconds);
  double next = target;
  // The clock stops at the earliest scheduled event rather than running the full wait: at 100 with
  // a wait of 1 and an event at 100.1, it moves to 100.1.
  for (const Timed& t : scheduled_) next = std::min(next, t.at);
  clock_.Set(std::max(now, next));
  Release(clock_.Now());

  if (ScriptDone()) {
    if (done_since_ < 0) done_since_ = clock_.Now();
    // The linger is measured in virtual time from the first wait that finds the script done, so
    // the program can still finish its output.
    if (clock_.Now() - done_since_ >= linger_) throw ScriptFinished{};
  } else {
    done_since_ = -1;
  }
}

void VirtualTerminal::Rest(double seconds) {
  ++waits_;
  // Unlike WaitForInput, this passes the full time even when events are ready, and it neither
  // fires steps nor ends the run.
  clock_.Advance(std::max(0.0, seconds));
  Release(clock_.Now());
}

// ---- speaker --------------------------------------------------------------------------

void VirtualSpeaker::Queue(const SoundSegment& segment) {
  // A segment starts when the queue runs out, or now if it already has: with the queue ending at
  // 50.5 and the clock at 50, it starts at 50.5.
  const double start = std::max(queue_end_, clock_.Now());
  log_.push_back({start, segment});
  queue_end_ = start + segment.Seconds;
}

double VirtualSpeaker::QueuedSeconds() { return std::max(0.0, queue_end_ - clock_.Now()); }

std::vector<double> VirtualSpeaker::Frequencies() const {
  std::vector<double> hz;
  for (const Entry& e : log_) {
    if (e.segment.Hz > 0) hz.push_back(e.segment.Hz);
  }
  return hz;
}

// ---- files ----------------------------------------------------------------------------

std::optional<std::string> MemoryFiles::Read(const std::string& name, size_t max_bytes) {
  if (unreadable) return std::nullopt;
  auto it = files.find(name);
  if (it == files.end()) return std::nullopt;
  // A longer file is cut to max_bytes without any sign to the caller.
  return it->second.substr(0, max_bytes);
}

bool MemoryFiles::Write(const std::string& name, std::string_view bytes) {
  if (read_only) return false;
  files[name] = std::string(bytes);
  return true;
}

bool MemoryFiles::Remove(const std::string& name) {
  if (read_only) return false;
  return files.erase(name) > 0;
}

// Neither flag matters here, so a file can exist and still fail to read.
bool MemoryFiles::Exists(const std::string& name) { return files.count(name) > 0; }

std::optional<std::string> MemoryFiles::ReadInstalled(const std::string& name, size_t max_bytes) {
  auto it = installed.find(name);
  if (it == installed.end()) return std::nullopt;
  return it->second.substr(0, max_bytes);
}

// ---- bundle ---------------------------------------------------------------------------

Devices VirtualPlatform::AsDevices() { return Devices{&clock, &terminal, &speaker, &files}; }

// The devices are pointers to this object's own members, so it must stay alive and in place while
// they are in use.
void VirtualPlatform::Install() { sys::Install(AsDevices()); }

}  // namespace velmoran
