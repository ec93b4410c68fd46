/*
 * Runs the real program in a tmux pane under a small shell script and plays it from outside, by
 * sending keys and clicks and polling the captured screen for the text that should follow. Start
 * makes the session that the waiting, typing and screen-reading methods use, so it has to come
 * first. The script leaves the exit status and the terminal settings as files in a directory
 * numbered by run, and ExitStatus and TerminalRestored read them back from there.
 */
#include "support/game_terminal.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace velmoran::testing {
namespace {

using Clock = std::chrono::steady_clock;

void Sleep(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// mkdtemp writes the unique letters over the X's in place, so the pattern itself becomes the path.
// On failure the path is empty, which RemoveTree leaves alone.
std::filesystem::path MakeTempDir(const std::string& stem) {
  std::string pattern = "/tmp/velmoran-" + stem + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

void RemoveTree(const std::filesystem::path& dir) {
  if (dir.empty()) return;
  std::error_code ignored;
  // A directory that a test made read-only would keep its entries, so the owner's rights come back
  // before the removal. Errors are dropped because this runs from a destructor.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(dir, ignored);
}

}  // namespace

// A missing file and an empty one both give "", which ExitStatus relies on while the status is not
// yet written.
std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

GameTerminal::GameTerminal() : game_dir_(MakeTempDir("game")), shell_dir_(MakeTempDir("shell")) {}

GameTerminal::~GameTerminal() {
  session_.reset();  // kills the tmux server and the program with it
  RemoveTree(game_dir_);
  RemoveTree(shell_dir_);
}

bool GameTerminal::Start(const GameStart& start) {
  session_.reset();
  // The new number gives each run its own notes, so the status of an earlier run is never taken
  // for this one's.
  ++runs_;
  const std::string notes = (shell_dir_ / std::to_string(runs_)).string();
  std::filesystem::create_directories(notes);
  if (start.as_nobody) {
    // mkdtemp makes a directory for its owner alone; without this the program running as nobody
    // could not use it.
    std::filesystem::permissions(game_dir_, std::filesystem::perms::all);
  }
  // stty runs as the terminal's owner; the program itself perhaps as nobody. The
  // settings after come under their name only once complete.
  std::string script = "N=\"$1\"; shift; stty -g > \"$N/before\"; " + start.before + "\"$@\"" +
                       start.after +
                       "; echo $? > \"$N/status\"; "
                       "stty -g > \"$N/after.part\"; mv \"$N/after.part\" \"$N/after\"";
  // After the script, "sh" becomes $0 and the notes directory $1. The script shifts that away, so
  // "$@" is exactly the program and its arguments, and they need no quoting.
  std::vector<std::string> argv = {"sh", "-c", script, "sh", notes};
  if (start.as_nobody) {
    // setpriv goes in front of the program inside "$@", so only the program changes user; the
    // shell around it can still write the notes.
    for (const char* a : {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"}) {
      argv.push_back(a);
    }
  }
  binary_ = start.binary.empty() ? std::string(VELMORAN_BINARY) : start.binary;
  argv.push_back(binary_);
  argv.insert(argv.end(), start.args.begin(), start.args.end());
  TmuxOptions options;
  options.term = start.term;
  options.width = start.width;
  options.height = start.height;
  options.directory = start.directory.empty() ? game_dir_.string() : start.directory.string();
  // No sound device is needed: the tones go to a driver that drops them.
  options.environment = {"SDL_AUDIODRIVER=dummy", "HOME=" + game_dir_.string()};
  options.environment.insert(options.environment.end(), start.environment.begin(),
                             start.environment.end());
  session_ = std::make_unique<TmuxSession>(argv, options);
  return session_->Started();
}

bool GameTerminal::WaitFor(const std::string& text, double seconds) const {
  return session_->WaitForText(text, seconds);
}

// The screen is looked at before the clock, so even a wait of zero seconds checks once.
bool GameTerminal::WaitForNo(const std::string& text, double seconds) const {
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (Screen().find(text) == std::string::npos) return true;
    if (Clock::now() > until) return false;
    Sleep(0.05);
  }
}

// Sends the keys at most four times, with three seconds for each try. `next` must be text that is
// not yet on the screen, or a lost key would pass as answered.
bool GameTerminal::Answer(const std::string& prompt, const std::vector<std::string>& keys,
                          const std::string& next) {
  if (!WaitFor(prompt)) return false;
  for (int attempt = 0; attempt < 4; ++attempt) {
    session_->SendKeys(keys);
    if (WaitFor(next, 3)) return true;
  }
  return false;
}

// Success is the prompt's disappearance, so this holds whatever question comes next.
bool GameTerminal::PassTitle() {
  if (!WaitFor("PRESS SPACE BAR TO BEGIN-")) return false;
  for (int attempt = 0; attempt < 4; ++attempt) {
    session_->SendKeys({"Space"});
    if (WaitForNo("PRESS SPACE BAR TO BEGIN-", 3)) return true;
  }
  return false;
}

// Each answer is proven by the next question showing. With an empty `king` the home row must lead
// straight to the level.
bool GameTerminal::AnswerSetup(const std::string& home_row, const std::string& king,
                               const std::string& level, const std::string& then) {
  const std::string home_prompt = "WHITE HOME ROW AT BOTTOM (1) OR TOP (2) OF SCREEN?";
  const std::string king_prompt = "PERMIT KING TO ASSIST IN CAPTURES (Y/N)?";
  const std::string level_prompt = "DIFFICULTY LEVEL (";
  if (!Answer(home_prompt, {home_row}, king.empty() ? level_prompt : king_prompt)) return false;
  if (!king.empty() && !Answer(king_prompt, {king}, level_prompt)) return false;
  return Answer(level_prompt, {level}, then);
}

bool GameTerminal::StartGame(const GameStart& start, const SetupAnswers& answers) {
  return Start(start) && PassTitle() &&
         AnswerSetup(answers.home_row, answers.king, answers.level, answers.then);
}

bool GameTerminal::TypeMove(const std::string& digits) {
  // The capture cuts trailing blanks: the prompt is seen as "YOUR MOVE?".
  if (digits.size() != 4 || !WaitFor("YOUR MOVE?")) return false;
  // For "5253" this waits for "YOUR MOVE? 5,". The echo shows that the program is reading keys, so
  // the other three digits go together and only once. True means the digits were sent, not that
  // the move was accepted.
  if (!Answer("YOUR MOVE?", {digits.substr(0, 1)}, "YOUR MOVE? " + digits.substr(0, 1) + ",")) {
    return false;
  }
  session_->SendKeys({digits.substr(1, 1), digits.substr(2, 1), digits.substr(3, 1)});
  return true;
}

bool GameTerminal::ClickMove(int from_d, int from_c, int to_d, int to_c) {
  if (!WaitFor("YOUR MOVE?")) return false;
  const std::string echo = "YOUR MOVE? " + std::to_string(from_d) + "," + std::to_string(from_c);
  bool echoed = false;
  for (int attempt = 0; attempt < 4 && !echoed; ++attempt) {
    session_->Click(SquareLine(from_d), SquareColumn(from_c) + 1);
    echoed = WaitFor(echo, 3);
  }
  if (!echoed) return false;
  session_->Click(SquareLine(to_d), SquareColumn(to_c) + 1);
  return true;
}

std::string GameTerminal::Screen() const {
  return session_->Capture();
}

std::string GameTerminal::Line(int row) const {
  const std::vector<std::string> lines = session_->Lines();
  if (row < 1 || row > static_cast<int>(lines.size())) return "";
  return lines[static_cast<size_t>(row - 1)];
}

std::vector<StyledLine> GameTerminal::Cells() const {
  return session_->Cells();
}

// Positions outside the capture give a blank cell, static so that the reference stays valid.
// Otherwise the reference points into `cells` and lasts only as long as they do.
const StyledCell& GameTerminal::CellAt(const std::vector<StyledLine>& cells, int row, int col) {
  static const StyledCell blank;
  if (row < 1 || row > static_cast<int>(cells.size())) return blank;
  const StyledLine& line = cells[static_cast<size_t>(row - 1)];
  if (col < 1 || col > static_cast<int>(line.size())) return blank;
  return line[static_cast<size_t>(col - 1)];
}

// One cell stands for the whole square; any other character there leaves the view Unknown.
SquareView GameTerminal::Square(const std::vector<StyledLine>& cells, int d, int c) {
  const StyledCell& cell = CellAt(cells, SquareLine(d), SquareColumn(c));
  SquareView view;
  view.fg = cell.fg;
  if (cell.text == "█") view.shows = SquareShows::Empty;
  if (cell.text == "■") view.shows = SquareShows::Man;
  if (cell.text == "≡") view.shows = SquareShows::King;
  return view;
}

// Scans row by row and tries up, down, left and right in that order, so the same screen gives the
// same step. A man at (1, 4) cannot go up; if the square below is empty the answer is "1424".
std::string GameTerminal::FindManStep(const std::vector<StyledLine>& cells, int fg) {
  static const int dd[] = {-1, 1, 0, 0};
  static const int dc[] = {0, 0, -1, 1};
  for (int d = 1; d <= 9; ++d) {
    for (int c = 1; c <= 9; ++c) {
      const SquareView from = Square(cells, d, c);
      if (from.shows != SquareShows::Man || from.fg != fg) continue;
      for (int k = 0; k < 4; ++k) {
        const int td = d + dd[k];
        const int tc = c + dc[k];
        if (td < 1 || td > 9 || tc < 1 || tc > 9 || (td == 5 && tc == 5)) continue;
        if (Square(cells, td, tc).shows != SquareShows::Empty) continue;
        return std::to_string(d) + std::to_string(c) + std::to_string(td) + std::to_string(tc);
      }
    }
  }
  return "";
}

std::string GameTerminal::BoardPicture() const {
  // All the squares come from one capture, so the picture cannot mix two moments of the game.
  const std::vector<StyledLine> cells = Cells();
  std::string picture;
  for (int d = 1; d <= 9; ++d) {
    for (int c = 1; c <= 9; ++c) {
      switch (Square(cells, d, c).shows) {
        case SquareShows::Empty:
          picture += '.';
          break;
        case SquareShows::Man:
          picture += 'm';
          break;
        case SquareShows::King:
          picture += 'k';
          break;
        default:
          picture += '?';
      }
    }
    picture += '\n';
  }
  return picture;
}

int GameTerminal::GamePid() const {
  const int shell = session_->ProgramPid();
  if (shell == 0) return 0;
  // The pane runs env, which became the shell; the program is the shell's child
  // (through setpriv, which becomes the program).
  // Beside it there may be the other end of a pipe: the program is the child that runs
  // the game's binary.
  std::istringstream children(ReadWholeFile("/proc/" + std::to_string(shell) + "/task/" +
                                            std::to_string(shell) + "/children"));
  // (Before the program starts, the shell's child is stty or setpriv: 0 then.)
  std::error_code missing;
  // The exe link in /proc holds a resolved path, so the binary's own path is resolved too before
  // they are compared.
  const std::filesystem::path binary = std::filesystem::canonical(binary_, missing);
  for (int pid = 0; children >> pid;) {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    // A child that ended since the list was read gives an error here and is passed over.
    if (!error && exe == binary) return pid;
  }
  return 0;
}

int GameTerminal::ExitStatus(double seconds) const {
  const std::filesystem::path notes = shell_dir_ / std::to_string(runs_);
  const auto until = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < until) {
    const std::string text = ReadWholeFile(notes / "status");
    // The "after" file is renamed into place last, so once it exists both notes are complete.
    if (!text.empty() && std::filesystem::exists(notes / "after")) return std::atoi(text.c_str());
    Sleep(0.05);
  }
  return -1;
}

bool GameTerminal::TerminalRestored() const {
  const std::filesystem::path notes = shell_dir_ / std::to_string(runs_);
  const std::string before = ReadWholeFile(notes / "before");
  // An empty "before" means that no settings were saved, and two missing files must not count as
  // equal. The "after" file comes only when the program has ended, so wait with ExitStatus first.
  return !before.empty() && before == ReadWholeFile(notes / "after");
}

std::string GameTerminal::TerminalSettings() const {
  const std::filesystem::path notes = shell_dir_ / std::to_string(runs_);
  return "before: " + ReadWholeFile(notes / "before") + "after:  " + ReadWholeFile(notes / "after");
}

bool GameTerminal::HasFile(const std::string& name) const {
  return std::filesystem::exists(game_dir_ / name);
}

std::string GameTerminal::FileText(const std::string& name) const {
  return ReadWholeFile(game_dir_ / name);
}

}  // namespace velmoran::testing
