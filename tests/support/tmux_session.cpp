/*
 * Drives a program in a terminal by running the tmux client once for each operation, so that no
 * connection is held between calls. The constructor starts server, options and session in one
 * client call; input then goes in through send-keys and the screen comes back through
 * capture-pane, from which styled cells are parsed. The client calls of a session share one socket
 * through Run, and the waits poll by asking again until a deadline. The destructor kills the
 * server before it removes the socket and its directory.
 */
#include "support/tmux_session.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace velmoran::testing {
namespace {

// Runs a program with its arguments (no shell), returning what it printed.
std::string RunProgram(const std::vector<std::string>& args, int* status) {
  int out[2];
  // Without a pipe nothing is run and *status stays as the caller set it, which is why callers
  // start it at -1.
  if (pipe(out) != 0) return "";
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when exec fails. _exit keeps the child from running the test program's exit
    // handlers or flushing its copied buffers.
    _exit(127);
  }
  // While the parent holds this write end open, read never reports the end of the output and the
  // loop below would hang.
  close(out[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  close(out[0]);
  int raw = 0;
  // Wait only after the output is drained: a child blocked on a full pipe would never exit. Death
  // by a signal is reported as -1.
  waitpid(pid, &raw, 0);
  if (status) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return text;
}

// tmux leaves its socket file behind when the server is killed, so each server gets a
// directory of its own that goes with it.
std::string PrivateDirectory() {
  // mkdtemp writes the final name over the X's, so this must be a writable array and not a
  // literal.
  char pattern[] = "/tmp/velmoran-tmux-XXXXXX";
  return mkdtemp(pattern) ? pattern : "";
}

void Sleep(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace

// Changes only what the codes name and leaves the rest of the style standing. "1;38;5;12" splits
// into 1, 38, 5, 12 and gives bold with foreground 12. An empty string reads as the single code 0,
// a full reset.
void ApplySgr(const std::string& params, StyledCell& style) {
  std::vector<int> codes;
  size_t start = 0;
  for (;;) {
    const size_t end = params.find(';', start);
    codes.push_back(std::atoi(params.substr(start, end - start).c_str()));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  for (size_t i = 0; i < codes.size(); ++i) {
    const int c = codes[i];
    if (c == 0)
      style = StyledCell{};
    else if (c == 1)
      style.bold = true;
    else if (c == 5)
      style.blink = true;
    else if (c == 7)
      style.reverse = true;
    else if (c == 22)
      style.bold = false;
    else if (c == 25)
      style.blink = false;
    else if (c == 27)
      style.reverse = false;
    else if (c >= 30 && c <= 37)
      style.fg = c - 30;
    else if (c == 39)
      style.fg = -1;
    else if (c >= 40 && c <= 47)
      style.bg = c - 40;
    else if (c == 49)
      style.bg = -1;
    else if (c >= 90 && c <= 97)
      style.fg = c - 90 + 8;
    else if (c >= 100 && c <= 107)
      style.bg = c - 100 + 8;
    else if ((c == 38 || c == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
      (c == 38 ? style.fg : style.bg) = codes[i + 2];
      // Skips the 5 and the colour number, which would otherwise be read as codes of their own,
      // the 5 as blink.
      i += 2;
    }
  }
}

std::vector<StyledLine> ParseStyledCapture(const std::string& capture) {
  std::vector<StyledLine> lines(1);
  StyledCell style;
  for (size_t i = 0; i < capture.size();) {
    const unsigned char c = static_cast<unsigned char>(capture[i]);
    if (c == 0x1b && i + 1 < capture.size() && capture[i + 1] == '[') {
      // The first of these letters ends the sequence. In "ESC[1;31mA" the m is at index 6, the
      // parameters are "1;31" and reading goes on at index 7. Sequences other than m are dropped;
      // one cut off at the end stops the parse.
      const size_t end = capture.find_first_of("ABCDEFGHJKSTfhlmnsu", i + 2);
      if (end == std::string::npos) break;
      if (capture[end] == 'm') ApplySgr(capture.substr(i + 2, end - i - 2), style);
      i = end + 1;
      continue;
    }
    if (c == '\n') {
      lines.emplace_back();
      ++i;
      continue;
    }
    // The lead byte tells the length of the UTF-8 character: "≡" starts with 0xE2 and takes three
    // bytes, yet makes one cell.
    const size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    StyledCell cell = style;
    cell.text = capture.substr(i, length);
    lines.back().push_back(cell);
    i += length;
  }
  // The newline after the last row has opened one line too many; an empty capture gives no lines
  // at all.
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

bool TmuxAvailable() {
  int status = -1;
  RunProgram({"tmux", "-V"}, &status);
  return status == 0;
}

TmuxSession::TmuxSession(const std::vector<std::string>& argv, const TmuxOptions& options)
    : socket_dir_(PrivateDirectory()), socket_(socket_dir_ + "/socket"), term_(options.term) {
  // env sets TERM inside the pane, over the value tmux itself would hand the program.
  std::vector<std::string> command = {"env", "TERM=" + options.term};
  for (const std::string& setting : options.environment) command.push_back(setting);
  command.insert(command.end(), argv.begin(), argv.end());
  // Each ";" is an argument of its own, which tmux reads as a command separator. The order
  // matters: exit-empty off keeps the server alive while it has no session, and remain-on-exit
  // must be on before the program starts, or one that ends at once would take its pane with it.
  std::vector<std::string> args = {"start-server",
                                   ";",
                                   "set",
                                   "-g",
                                   "exit-empty",
                                   "off",
                                   ";",
                                   "set",
                                   "-g",
                                   "escape-time",
                                   "0",
                                   ";",
                                   "set",
                                   "-g",
                                   "remain-on-exit",
                                   "on",
                                   ";",
                                   "new-session",
                                   "-d",
                                   "-s",
                                   "t",
                                   "-x",
                                   std::to_string(options.width),
                                   "-y",
                                   std::to_string(options.height)};
  // Options must come before the command, since tmux takes what follows as the program's
  // arguments.
  if (!options.directory.empty()) {
    args.push_back("-c");
    args.push_back(options.directory);
  }
  args.insert(args.end(), command.begin(), command.end());
  int status = -1;
  Run(args, &status);
  started_ = status == 0;
}

TmuxSession::~TmuxSession() {
  Run({"kill-server"});
  // rmdir removes only an empty directory, so the socket goes first.
  unlink(socket_.c_str());
  rmdir(socket_dir_.c_str());
}

std::string TmuxSession::Run(const std::vector<std::string>& args, int* status) const {
  std::vector<std::string> full = {"tmux", "-S", socket_, "-f", "/dev/null"};
  full.insert(full.end(), args.begin(), args.end());
  return RunProgram(full, status);
}

void TmuxSession::SendKeys(const std::vector<std::string>& keys) {
  std::vector<std::string> args = {"send-keys", "-t", "t"};
  args.insert(args.end(), keys.begin(), keys.end());
  Run(args);
}

void TmuxSession::SendLiteral(const std::string& text) {
  // With -l tmux does not look up key names: "Enter" is typed as five letters.
  Run({"send-keys", "-t", "t", "-l", text});
}

void TmuxSession::Click(int row, int col) {
  if (term_.rfind("xterm", 0) == 0) {
    const std::string at = std::to_string(col) + ";" + std::to_string(row);
    SendLiteral("\x1b[<0;" + at + "M");
    SendLiteral("\x1b[<0;" + at + "m");
  } else {
    // The old encoding adds 32 to each number, column first: row 3, column 10 becomes "*#". The
    // byte before them is a blank for the left button pressed and # for release.
    const std::string at{static_cast<char>(32 + col), static_cast<char>(32 + row)};
    SendLiteral("\x1b[M " + at);
    SendLiteral("\x1b[M#" + at);
  }
}

void TmuxSession::Resize(int width, int height) {
  Run({"resize-window", "-t", "t", "-x", std::to_string(width), "-y", std::to_string(height)});
}

std::string TmuxSession::Capture() const {
  return Run({"capture-pane", "-p", "-t", "t"});
}

std::string TmuxSession::CaptureWithColours() const {
  // -N keeps trailing blanks, so coloured empty cells at the end of a row survive.
  return Run({"capture-pane", "-p", "-e", "-N", "-t", "t"});
}

std::vector<std::string> TmuxSession::Lines() const {
  std::vector<std::string> lines;
  const std::string text = Capture();
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

bool TmuxSession::WaitForText(const std::string& text, double seconds) const {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    // The screen is read before the clock, so even a wait of zero seconds looks once. Text that
    // runs over a row's end is not found, as a newline stands between.
    if (Capture().find(text) != std::string::npos) return true;
    if (std::chrono::steady_clock::now() > until) return false;
    Sleep(0.05);
  }
}

int TmuxSession::WaitForExit(double seconds) const {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    const std::string state = Run({"display", "-p", "-t", "t", "#{pane_dead} #{pane_dead_status}"});
    // A dead pane that ended with status 3 answers "1 3"; the number starts after the two
    // characters of the prefix.
    if (state.rfind("1 ", 0) == 0) return std::atoi(state.c_str() + 2);
    if (std::chrono::steady_clock::now() > until) return -1;
    Sleep(0.05);
  }
}

std::string TmuxSession::Format(const std::string& format) const {
  std::string value = Run({"display", "-p", "-t", "t", format});
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

int TmuxSession::ProgramPid() const {
  const std::string state = Run({"display", "-p", "-t", "t", "#{pane_dead} #{pane_pid}"});
  // Any answer but a living pane's gives 0, including the empty one of a failed query.
  if (state.rfind("0 ", 0) != 0) return 0;
  // The pane runs env, which becomes the program.
  return std::atoi(state.c_str() + 2);
}

}  // namespace velmoran::testing
