#pragma once
// A program run in a terminal of its own: a private tmux server (its own socket in a
// directory of its own, no configuration file, escape-time 0) with one 80 x 25 pane. Keys, literal
// text and raw bytes go in; the screen comes out as text or with its colours (SGR sequences). The
// server is killed when the session object goes.
#include <string>
#include <vector>

namespace velmoran::testing {

// One cell of a captured screen: its character (UTF-8) and how it was drawn. Colours
// are the terminal's numbers (0..7, 8..15 bright), -1 for the terminal's default.
struct StyledCell {
  std::string text;
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};
using StyledLine = std::vector<StyledCell>;

// Reads `capture-pane -e` output: SGR state carries over from line to line.
std::vector<StyledLine> ParseStyledCapture(const std::string& capture);

struct TmuxOptions {
  std::string term = "tmux-256color";  // TERM inside the pane
  int width = 80;
  int height = 25;
  std::string directory;                 // working directory of the program; empty: the test's own
  std::vector<std::string> environment;  // extra NAME=VALUE settings
};

class TmuxSession {
 public:
  // Starts `argv` in the pane. The pane stays after the program ends, so that its exit
  // status and last screen can be read.
  explicit TmuxSession(const std::vector<std::string>& argv, const TmuxOptions& options = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  bool Started() const { return started_; }

  // Key names as tmux knows them: "F1", "Up", "Escape", "M-1", "C-c", "Enter".
  void SendKeys(const std::vector<std::string>& keys);
  // Text as it stands, escape sequences included.
  void SendLiteral(const std::string& text);
  // A left click at a 1-based cell, in the mouse encoding that TERM asks for: SGR 1006
  // for xterm terminals, the old X10 bytes otherwise.
  void Click(int row, int col);
  void Resize(int width, int height);

  // The screen as plain text lines (trailing blanks cut), or whole with SGR colour
  // sequences.
  std::string Capture() const;
  std::string CaptureWithColours() const;
  std::vector<std::string> Lines() const;
  std::vector<StyledLine> Cells() const { return ParseStyledCapture(CaptureWithColours()); }

  // Waits until the screen shows `text` (or the time is up); true when it did.
  bool WaitForText(const std::string& text, double seconds = 10) const;
  // Waits until the program has ended; its exit status, or -1 when it is still running.
  int WaitForExit(double seconds = 10) const;

  // A tmux format about the pane, for example "#{mouse_any_flag}".
  std::string Format(const std::string& format) const;

  // The process id of the program in the pane (0 once it has ended).
  int ProgramPid() const;

 private:
  std::string Run(const std::vector<std::string>& args, int* status = nullptr) const;

  std::string socket_dir_;  // a private directory for the server's socket
  std::string socket_;
  std::string term_;
  bool started_ = false;
};

// Whether tmux can be run here at all.
bool TmuxAvailable();

}  // namespace velmoran::testing
