#include "platform/real/signal_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace velmoran::real {
namespace {

// A soft CPU-time limit reached (SIGXCPU) is a request to end too: the game is saved
// before the hard limit ends the process.
constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGXCPU};
// Survived: the write that raised SIGPIPE or SIGXFSZ fails and says so.
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};
constexpr int kHarmlessSignals[] = {SIGUSR1, SIGUSR2, SIGALRM};
// The others that end the process by default (the real-time ones are added at run time).
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT,   SIGBUS,  SIGFPE,    SIGILL, SIGQUIT, SIGTRAP,
                                 SIGSYS,  SIGVTALRM, SIGPROF, SIGSTKFLT, SIGIO,  SIGPWR};

// A program still running this long after the first quit request has stopped listening:
// the next request ends it at once.
constexpr long kDeafAfterMs = 5000;

// Everything a handler touches is plain data set up beforehand.
std::atomic<int> quit_requests{0};
std::atomic<long> first_request_ms{0};
std::atomic<int> quit_signals_taken{0};
std::atomic<int> quit_signals_seen{0};
int wake_pipe[2] = {-1, -1};

std::atomic<bool> restore_armed{false};
int restore_fd = -1;
termios restore_termios{};
char restore_sequence[512];
size_t restore_length = 0;

std::array<struct sigaction, NSIG> previous{};
std::array<bool, NSIG> changed{};
bool installed = false;

// Only async-signal-safe calls from here on.
long MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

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
  const long now = MonotonicMs();
  // Two signals may be handled on two threads at once (the pondering's): the first
  // request's time is set by whichever handler comes first, so that the other never reads
  // it unset and takes itself for a late second request.
  quit_requests.fetch_add(1);
  long first = 0;
  if (!first_request_ms.compare_exchange_strong(first, now) && now - first > kDeafAfterMs) {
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

void OnHarmlessSignal(int) {}

void OnFatalSignal(int sig) {
  RestoreTerminalFromHandler();
  // The handler was installed to run once: the signal now does what it always does.
  signal(sig, SIG_DFL);
  raise(sig);
}

void Install(int sig, const struct sigaction& action) {
  if (sig <= 0 || sig >= NSIG) return;
  if (sigaction(sig, &action, &previous[static_cast<size_t>(sig)]) == 0) {
    changed[static_cast<size_t>(sig)] = true;
  }
}

// A fatal signal that was ignored or handled before the program started (a profiler's,
// a shell's) stays as it was.
void InstallFatal(int sig, const struct sigaction& action) {
  struct sigaction current {};
  if (sigaction(sig, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
  Install(sig, action);
}

}  // namespace

void InstallSignalHandlers() {
  if (installed) return;
  installed = true;
  quit_requests = 0;
  first_request_ms = 0;
  quit_signals_seen = 0;
  quit_signals_taken = 0;
  changed.fill(false);
  if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;

  struct sigaction quit {};
  quit.sa_handler = OnQuitSignal;
  sigfillset(&quit.sa_mask);
  quit.sa_flags = SA_RESTART;
  for (int sig : kQuitSignals) Install(sig, quit);

  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int sig : kIgnoredSignals) Install(sig, ignore);

  struct sigaction harmless {};
  harmless.sa_handler = OnHarmlessSignal;
  sigemptyset(&harmless.sa_mask);
  harmless.sa_flags = SA_RESTART;
  for (int sig : kHarmlessSignals) Install(sig, harmless);

  struct sigaction fatal {};
  fatal.sa_handler = OnFatalSignal;
  sigemptyset(&fatal.sa_mask);
  fatal.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int sig : kFatalSignals) InstallFatal(sig, fatal);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) InstallFatal(sig, fatal);
}

void RemoveSignalHandlers() {
  if (!installed) return;
  installed = false;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (changed[static_cast<size_t>(sig)]) {
      sigaction(sig, &previous[static_cast<size_t>(sig)], nullptr);
    }
  }
  changed.fill(false);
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

}  // namespace velmoran::real
