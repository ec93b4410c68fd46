#include "platform/real/signal_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace velmoran::real {
namespace {

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Signals that end the program with a core dump: the terminal goes back first.
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGBUS,  SIGFPE,
                                 SIGILL,  SIGQUIT, SIGTRAP, SIGSYS};

// Everything a handler touches is plain data set up beforehand.
std::atomic<int> quit_requests{0};
std::atomic<int> quit_signals_taken{0};
std::atomic<int> quit_signals_seen{0};
int wake_pipe[2] = {-1, -1};

std::atomic<bool> restore_armed{false};
int restore_fd = -1;
termios restore_termios{};
char restore_sequence[512];
size_t restore_length = 0;

struct sigaction previous_quit[3];
struct sigaction previous_crash[std::size(kCrashSignals)];
bool installed = false;

// Only async-signal-safe calls from here on.
void RestoreTerminalFromHandler() {
  if (!restore_armed.exchange(false)) return;
  size_t done = 0;
  while (done < restore_length) {
    const ssize_t n = write(restore_fd, restore_sequence + done, restore_length - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  tcsetattr(restore_fd, TCSANOW, &restore_termios);
}

void OnQuitSignal(int sig) {
  const int saved_errno = errno;
  if (quit_requests.fetch_add(1) >= 1) {
    RestoreTerminalFromHandler();
    _exit(128 + sig);
  }
  quit_signals_seen.fetch_add(1);
  if (wake_pipe[1] >= 0) {
    const char byte = 'q';
    [[maybe_unused]] const ssize_t n = write(wake_pipe[1], &byte, 1);
  }
  errno = saved_errno;
}

void OnCrashSignal(int sig) {
  RestoreTerminalFromHandler();
  // The handler was installed to run once: the signal now does what it always does.
  signal(sig, SIG_DFL);
  raise(sig);
}

}  // namespace

void InstallSignalHandlers() {
  if (installed) return;
  installed = true;
  quit_requests = 0;
  quit_signals_seen = 0;
  quit_signals_taken = 0;
  if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;

  struct sigaction quit {};
  quit.sa_handler = OnQuitSignal;
  sigfillset(&quit.sa_mask);
  quit.sa_flags = SA_RESTART;
  for (int i = 0; i < 3; ++i) sigaction(kQuitSignals[i], &quit, &previous_quit[i]);

  struct sigaction crash {};
  crash.sa_handler = OnCrashSignal;
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (size_t i = 0; i < std::size(kCrashSignals); ++i) {
    sigaction(kCrashSignals[i], &crash, &previous_crash[i]);
  }
}

void RemoveSignalHandlers() {
  if (!installed) return;
  installed = false;
  for (int i = 0; i < 3; ++i) sigaction(kQuitSignals[i], &previous_quit[i], nullptr);
  for (size_t i = 0; i < std::size(kCrashSignals); ++i) {
    sigaction(kCrashSignals[i], &previous_crash[i], nullptr);
  }
  for (int& fd : wake_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

int SignalWakeFd() {
  return wake_pipe[0];
}

bool TakeQuitSignal() {
  if (wake_pipe[0] >= 0) {
    char drain[64];
    while (read(wake_pipe[0], drain, sizeof drain) > 0) {
    }
  }
  if (quit_signals_taken.load() >= quit_signals_seen.load()) return false;
  quit_signals_taken.fetch_add(1);
  return true;
}

bool NoteQuitKey() {
  if (quit_requests.fetch_add(1) >= 1) ExitAtOnce(128 + SIGINT);
  return true;
}

void SetTerminalRestore(int fd, const termios& normal, const std::string& sequence) {
  restore_armed = false;
  restore_fd = fd;
  restore_termios = normal;
  restore_length = std::min(sequence.size(), sizeof restore_sequence);
  std::memcpy(restore_sequence, sequence.data(), restore_length);
  restore_armed = true;
}

void ClearTerminalRestore() {
  restore_armed = false;
}

void ExitAtOnce(int status) {
  RestoreTerminalFromHandler();
  _exit(status);
}

}  // namespace velmoran::real
