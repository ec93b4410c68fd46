#pragma once
// The real velmoran program as a player meets it: started in a directory of its own in
// an 80 x 25 tmux pane, driven by keys and clicks, its screen read back with colours and
// its files read from the directory. A small shell around the program keeps the
// terminal's settings before and after and the exit status, outside the game's
// directory, so that a read-only game directory does not get in the way.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/tmux_session.h"

namespace velmoran::testing {

// What a square of the board shows.
enum class SquareShows { Unknown, Empty, Man, King };

struct SquareView {
  SquareShows shows = SquareShows::Unknown;
  int fg = -1;  // the terminal colour of the piece
};

struct GameStart {
  std::vector<std::string> args;  // command-line letters, for example {"M", "S"}
  std::string term = "xterm-256color";
  int width = 80;
  int height = 25;
  // Runs the program as the unprivileged user "nobody", for whom file permissions hold.
  bool as_nobody = false;
  // Extra NAME=VALUE settings, after the ones every run gets (sound into a null driver).
  std::vector<std::string> environment;
  // Shell text right before the program and right after it on its command line, for
  // limits and plumbing: "ulimit -f 0; ", "yes | ", " < /dev/zero".
  std::string before;
  std::string after;
  // Another game's directory instead of this one's own.
  std::filesystem::path directory;
  // The program to run; the one built beside the tests when empty.
  std::string binary;

  // Builders, so that a test names only what differs: GameStart().Term("vt100").
  GameStart& Args(std::vector<std::string> a) {
    args = std::move(a);
    return *this;
  }
  GameStart& Term(std::string t) {
    term = std::move(t);
    return *this;
  }
  GameStart& Size(int w, int h) {
    width = w;
    height = h;
    return *this;
  }
  GameStart& AsNobody() {
    as_nobody = true;
    return *this;
  }
  GameStart& Environment(std::vector<std::string> e) {
    environment = std::move(e);
    return *this;
  }
  GameStart& In(std::filesystem::path d) {
    directory = std::move(d);
    return *this;
  }
  GameStart& Around(std::string text_before, std::string text_after = "") {
    before = std::move(text_before);
    after = std::move(text_after);
    return *this;
  }
  GameStart& Binary(std::string path) {
    binary = std::move(path);
    return *this;
  }
};

// The answers to the set-up questions: the home row "1" or "2", the king option ("" for a
// resumed game, which does not ask it), the level, and what shows once they are in.
struct SetupAnswers {
  std::string home_row = "2";
  std::string king = "N";
  std::string level = "1";
  std::string then = "YOUR MOVE?";
};

class GameTerminal {
 public:
  // A fresh, empty game directory (removed again with the object).
  GameTerminal();
  ~GameTerminal();
  GameTerminal(const GameTerminal&) = delete;
  GameTerminal& operator=(const GameTerminal&) = delete;

  const std::filesystem::path& Directory() const { return game_dir_; }
  // A directory outside the game's for the test's own files (removed with the object).
  const std::filesystem::path& NotesDirectory() const { return shell_dir_; }

  // Starts the program (after a previous run has ended); false when tmux would not start.
  bool Start(const GameStart& start = {});
  TmuxSession& Pane() { return *session_; }
  // The terminal window goes away with everything in it, as when a player closes it.
  void CloseWindow() { session_.reset(); }

  bool WaitFor(const std::string& text, double seconds = 15) const;
  // Waits until the screen no longer shows `text`.
  bool WaitForNo(const std::string& text, double seconds = 15) const;
  // Sends tmux keys once `prompt` shows, again while `next` does not follow (a key that
  // arrived while the program was still flushing its input is sent once more).
  bool Answer(const std::string& prompt, const std::vector<std::string>& keys,
              const std::string& next);
  // From the title screen to the first question.
  bool PassTitle();
  // The set-up questions: home row "1" or "2", the king option ("" when it is not asked)
  // and the level; true once WHITE is asked for its move.
  bool AnswerSetup(const std::string& home_row, const std::string& king,
                   const std::string& level, const std::string& then = "YOUR MOVE?");

  // Starts the program, passes the title and answers the set-up questions: true once
  // `answers.then` shows.
  bool StartGame(const GameStart& start = {}, const SetupAnswers& answers = {});

  // Types a move of four digits at "YOUR MOVE? ". The first digit goes again until it is
  // echoed: a key typed while the prompt is still being written may be flushed.
  bool TypeMove(const std::string& digits);
  // The same by two clicks on displayed squares, the second once the first is echoed.
  bool ClickMove(int from_d, int from_c, int to_d, int to_c);

  std::string Screen() const;
  std::string Line(int row) const;  // 1-based, trailing blanks cut
  std::vector<StyledLine> Cells() const;
  static const StyledCell& CellAt(const std::vector<StyledLine>& cells, int row, int col);

  // Displayed row d and column c of the board (1..9), as the screen shows it.
  static SquareView Square(const std::vector<StyledLine>& cells, int d, int c);
  // A one-square step of a man drawn in colour `fg` onto a free square beside it, away
  // from the throne, as four digits (from row, column, to row, column); "" when none.
  static std::string FindManStep(const std::vector<StyledLine>& cells, int fg);
  // The screen cell a click on square (d, c) goes to.
  static int SquareLine(int d) { return 2 * d + 2; }
  static int SquareColumn(int c) { return 5 * (c - 1) + 30; }
  // The position as the screen shows it, one letter a square, a row a line: "." empty,
  // "m" a man, "k" the king, "?" anything else.
  std::string BoardPicture() const;

  // The program's process, 0 when it has ended or not yet begun.
  int GamePid() const;
  // The program's exit status once it has ended (-1 when it did not end in time).
  int ExitStatus(double seconds = 15) const;
  bool TerminalRestored() const;
  // The settings before and after, for a failure message.
  std::string TerminalSettings() const;

  bool HasFile(const std::string& name) const;
  std::string FileText(const std::string& name) const;

 private:
  std::filesystem::path game_dir_;
  std::filesystem::path shell_dir_;  // the wrapper's notes: terminal settings, exit status
  std::unique_ptr<TmuxSession> session_;
  std::string binary_;  // the program the last start ran
  int runs_ = 0;
};

// Reads a whole file; empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

}  // namespace velmoran::testing
