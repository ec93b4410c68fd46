// The real terminal layer as a player's terminal meets it: the probe program runs in an
// 80 x 25 tmux pane, and the pane shows what arrived and how it was drawn.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/tmux_session.h"

namespace velmoran {
namespace {

using testing::StyledCell;
using testing::StyledLine;
using testing::TmuxOptions;
using testing::TmuxSession;

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class RealTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    char pattern[] = "/tmp/velmoran-terminal-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    session_.reset();
    // The probe may still be writing as its terminal goes away.
    std::error_code ignored;
    for (int i = 0; i < 50 && !dir_.empty() && std::filesystem::exists(dir_); ++i) {
      std::filesystem::remove_all(dir_, ignored);
      if (std::filesystem::exists(dir_)) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  // Starts the probe (through a shell that keeps the terminal's settings before and
  // after, and the exit status) and waits until it is drawn.
  void StartProbe(const std::string& term, const std::vector<std::string>& args = {},
                  int width = 80, int height = 25,
                  const std::vector<std::string>& environment = {}) {
    TmuxOptions options;
    options.environment = environment;
    options.term = term;
    options.directory = dir_.string();
    options.width = width;
    options.height = height;
    std::vector<std::string> argv = {
        "sh", "-c",
        "stty -g > before; \"$0\" \"$@\"" + redirect_ +
            "; echo $? > status; stty -g > after.new; mv after.new after",
        VELMORAN_PROBE_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    session_ = std::make_unique<TmuxSession>(argv, options);
    ASSERT_TRUE(session_->Started());
    if (!redirect_.empty()) {
      // The screen goes elsewhere: the probe is ready once it has written its process id.
      for (int i = 0; i < 250 && ProbePid() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      ASSERT_GT(ProbePid(), 0);
      // The terminal must really have been taken for the test to mean anything.
      const std::string before = ReadText(dir_ / "before");
      for (int i = 0; i < 100 && TtySettings() == before; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      ASSERT_NE(TtySettings(), before);
      return;
    }
    ASSERT_TRUE(session_->WaitForText("READY")) << session_->Capture();
    ASSERT_TRUE(session_->WaitForText("BUTTONS")) << session_->Capture();
  }

  int ProbePid() const { return std::atoi(ReadText(dir_ / "PROBE.PID").c_str()); }

  // The pane's terminal settings now, as "stty -g" gives them.
  std::string TtySettings() const {
    const std::string tty = session_->Format("#{pane_tty}");
    const std::string file = (dir_ / "now").string();
    const std::string command = "stty -g < " + tty + " > " + file + " 2>/dev/null";
    if (std::system(command.c_str()) != 0) return "";
    return ReadText(dir_ / "now");
  }

  // Waits for the shell around the probe to record the exit status.
  int ExitStatus(double seconds = 10) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      const std::string text = ReadText(dir_ / "status");
      if (!text.empty() && std::filesystem::exists(dir_ / "after")) return std::atoi(text.c_str());
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
  }

  bool TerminalRestored() const {
    const std::string before = ReadText(dir_ / "before");
    return !before.empty() && before == ReadText(dir_ / "after");
  }

  const StyledCell& CellAt(const std::vector<StyledLine>& lines, int row, int col) const {
    static const StyledCell blank;
    if (row < 1 || row > static_cast<int>(lines.size())) return blank;
    const StyledLine& line = lines[static_cast<size_t>(row - 1)];
    if (col < 1 || col > static_cast<int>(line.size())) return blank;
    return line[static_cast<size_t>(col - 1)];
  }

  std::filesystem::path dir_;
  std::unique_ptr<TmuxSession> session_;
  std::string redirect_;  // a shell redirection for the probe, for example " > out"
};

TEST_F(RealTerminal, PicturesArriveAsUnicodeInTheirColours) {
  StartProbe("tmux-256color");
  const std::vector<std::string> lines = session_->Lines();
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[1], "☺☻♦►◄▒│┴─┼┌█≡■");
  const std::vector<StyledLine> cells = session_->Cells();
  // Row 2: bright yellow (PC 14) on blue (PC 1).
  for (int col = 1; col <= 14; ++col) {
    EXPECT_EQ(CellAt(cells, 2, col).fg, 11) << col;
    EXPECT_EQ(CellAt(cells, 2, col).bg, 4) << col;
  }
  // Row 3: "BLINK" bright white, blinking, on red.
  EXPECT_EQ(CellAt(cells, 3, 1).text, "B");
  EXPECT_TRUE(CellAt(cells, 3, 1).blink);
  EXPECT_EQ(CellAt(cells, 3, 1).fg, 15);
  EXPECT_EQ(CellAt(cells, 3, 1).bg, 1);
  // Rows 4 and 5: the sixteen foregrounds and eight backgrounds in the PC's order.
  const int terminal_of_pc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) {
    EXPECT_EQ(CellAt(cells, 4, pc + 1).fg, terminal_of_pc[pc]) << pc;
    EXPECT_FALSE(CellAt(cells, 4, pc + 1).bold) << pc;
  }
  for (int pc = 0; pc < 8; ++pc) EXPECT_EQ(CellAt(cells, 5, pc + 1).bg, terminal_of_pc[pc]) << pc;
  EXPECT_EQ(CellAt(cells, 25, 80).text, "Z");  // the very last cell is drawn too
  EXPECT_EQ(CellAt(cells, 25, 80).fg, 10);
}

// With 8 colours (TERM=screen) the bright forms come from bold.
TEST_F(RealTerminal, EightColourTerminalShowsBrightAsBold) {
  StartProbe("screen");
  const std::vector<StyledLine> cells = session_->Cells();
  const int terminal_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  for (int pc = 0; pc < 16; ++pc) {
    const StyledCell& cell = CellAt(cells, 4, pc + 1);
    EXPECT_EQ(cell.fg % 8, terminal_of_pc[pc % 8]) << pc;
    EXPECT_EQ(cell.bold || cell.fg >= 8, pc >= 8) << pc;
  }
  EXPECT_EQ(session_->Lines()[1], "☺☻♦►◄▒│┴─┼┌█≡■");
}

// A terminal without colours (TERM=vt100): white backgrounds in reverse video, bright
// in bold, and the same pictures.
TEST_F(RealTerminal, TerminalWithoutColoursUsesReverseAndBold) {
  StartProbe("vt100");
  const std::vector<StyledLine> cells = session_->Cells();
  EXPECT_TRUE(CellAt(cells, 1, 1).bold);  // "PROBE" in bright white
  EXPECT_FALSE(CellAt(cells, 1, 1).reverse);
  EXPECT_TRUE(CellAt(cells, 6, 1).reverse);  // black on white
  EXPECT_FALSE(CellAt(cells, 6, 1).bold);
  EXPECT_TRUE(CellAt(cells, 3, 1).blink);
  EXPECT_EQ(session_->Lines()[1], "☺☻♦►◄▒│┴─┼┌█≡■");
  session_->SendKeys({"F2"});
  EXPECT_TRUE(session_->WaitForText("KEY 1: 00 3C", 5));
}

TEST_F(RealTerminal, MonochromeShowsOnlyBlackWhiteAndBright) {
  StartProbe("tmux-256color", {"mono"});
  const std::vector<StyledLine> cells = session_->Cells();
  for (int row = 1; row <= 6; ++row) {
    for (const StyledCell& cell : cells[static_cast<size_t>(row - 1)]) {
      EXPECT_TRUE(cell.fg == 0 || cell.fg == 7 || cell.fg == 15) << row << " fg " << cell.fg;
      EXPECT_TRUE(cell.bg == 0 || cell.bg == 7) << row << " bg " << cell.bg;
    }
  }
  EXPECT_EQ(CellAt(cells, 2, 1).fg, 15);  // bright yellow on blue: bright white on white
  EXPECT_EQ(CellAt(cells, 2, 1).bg, 7);
  EXPECT_EQ(CellAt(cells, 6, 1).fg, 0);  // black on white stays so
  EXPECT_EQ(CellAt(cells, 6, 1).bg, 7);
  EXPECT_TRUE(CellAt(cells, 3, 1).blink);
}

// The same keys through three terminal descriptions, each with its own sequences.
TEST_F(RealTerminal, KeysArriveAsTheirKeyTexts) {
  for (const std::string term : {"tmux-256color", "xterm-256color", "screen"}) {
    StartProbe(term);
    struct Case {
      std::string key;
      bool literal;
      std::string hex;
    } cases[] = {
        {"F1", false, "00 3B"},    {"F5", false, "00 3F"},    {"F10", false, "00 44"},
        {"F11", false, "00 85"},   {"F12", false, "00 86"},   {"M-1", false, "00 3B"},
        {"M-5", false, "00 3F"},   {"M-0", false, "00 44"},   {"Up", false, "00 48"},
        {"Down", false, "00 50"},  {"Left", false, "00 4B"},  {"Right", false, "00 4D"},
        {"Home", false, "00 47"},  {"End", false, "00 4F"},   {"PPage", false, "00 49"},
        {"NPage", false, "00 51"}, {"IC", false, "00 52"},    {"DC", false, "00 53"},
        {"Escape", false, "1B"},   {"Enter", false, "0D"},    {"BSpace", false, "08"},
        {"C-d", false, "04"},      {"y", true, "79"},         {"5", true, "35"},
        {"M-q", false, "00 10"},   {"\x1b[1;5P", true, "2E"},  // unknown: dropped, then "."
    };
    int count = 0;
    for (const Case& c : cases) {
      if (c.literal) {
        session_->SendLiteral(c.key);
      } else {
        session_->SendKeys({c.key});
      }
      if (c.key == "\x1b[1;5P") session_->SendLiteral(".");
      ++count;
      EXPECT_TRUE(session_->WaitForText("KEY " + std::to_string(count) + ": " + c.hex + "\n", 5))
          << term << " " << c.key << "\n"
          << session_->Capture();
    }
    session_.reset();
  }
}

TEST_F(RealTerminal, ClicksArriveInBothMouseEncodings) {
  for (const std::string term : {"tmux-256color", "xterm-256color"}) {
    StartProbe(term);
    session_->Click(6, 11);
    EXPECT_TRUE(session_->WaitForText("PRESS 1 ROW 6 COL 11", 5)) << term << session_->Capture();
    EXPECT_TRUE(session_->WaitForText("RELEASE ROW 6 COL 11", 5)) << term << session_->Capture();
    session_->Click(25, 80);
    EXPECT_TRUE(session_->WaitForText("RELEASE ROW 25 COL 80", 5)) << term << session_->Capture();
    // The text cursor: a diamond in bright white on the cell's own background.
    session_->Click(2, 3);
    ASSERT_TRUE(session_->WaitForText("RELEASE ROW 2 COL 3", 5)) << term;
    const std::vector<StyledLine> cells = session_->Cells();
    EXPECT_EQ(CellAt(cells, 2, 3).text, "♦") << term;
    EXPECT_EQ(CellAt(cells, 2, 3).fg, 15) << term;
    EXPECT_EQ(CellAt(cells, 2, 3).bg, 4) << term;
    session_.reset();
  }
}

// The mouse is taken only by a driver reset, and given back at the end.
TEST_F(RealTerminal, MouseReportingOnlyOnceTheDriverIsReset) {
  StartProbe("xterm-256color", {"nomouse"});
  EXPECT_EQ(session_->Format("#{mouse_any_flag}#{mouse_standard_flag}"), "00");
  EXPECT_TRUE(session_->WaitForText("BUTTONS 0"));
  session_.reset();
  StartProbe("xterm-256color");
  EXPECT_NE(session_->Format("#{mouse_any_flag}#{mouse_standard_flag}"), "00");
  EXPECT_EQ(session_->Format("#{mouse_sgr_flag}"), "1");
  session_->SendLiteral("q");
  EXPECT_EQ(ExitStatus(), 0);
  EXPECT_EQ(session_->Format("#{mouse_any_flag}#{mouse_standard_flag}#{mouse_sgr_flag}"), "000");
  EXPECT_TRUE(TerminalRestored());
}

TEST_F(RealTerminal, SmallTerminalShowsANoticeAndResizeRedraws) {
  StartProbe("tmux-256color", {}, 90, 28);
  std::vector<StyledLine> cells = session_->Cells();
  EXPECT_EQ(CellAt(cells, 1, 85).bg, 4);  // the margin in the border colour (PC blue)
  EXPECT_EQ(CellAt(cells, 27, 10).bg, 4);
  session_->Resize(70, 20);
  EXPECT_TRUE(session_->WaitForText("VELMORAN NEEDS A TERMINAL", 5)) << session_->Capture();
  EXPECT_EQ(session_->Capture().find("PROBE"), std::string::npos);
  session_->Resize(80, 25);
  EXPECT_TRUE(session_->WaitForText("PROBE", 5));
  EXPECT_EQ(session_->Lines()[1], "☺☻♦►◄▒│┴─┼┌█≡■");
  EXPECT_EQ(session_->Capture().find("VELMORAN NEEDS"), std::string::npos);
}

TEST_F(RealTerminal, SignalsBecomeAQuitAndTheTerminalIsGivenBack) {
  for (int sig : {SIGTERM, SIGHUP, SIGXCPU}) {
    StartProbe("tmux-256color");
    ASSERT_EQ(kill(ProbePid(), sig), 0);
    EXPECT_TRUE(session_->WaitForText("QUIT EVENT 1", 5)) << sig;
    EXPECT_EQ(ExitStatus(), 0) << sig;
    EXPECT_TRUE(TerminalRestored()) << sig;
    EXPECT_EQ(ReadText(dir_ / "PROBE.OUT"), "QUIT\r\n") << sig;
    session_.reset();
    std::filesystem::remove(dir_ / "status");
    std::filesystem::remove(dir_ / "after");
  }
}

// The probe's "slowquit" exit takes 30 s; a second request hurries it, and the exit
// still writes its file and ends in the ordinary way.
TEST_F(RealTerminal, SecondQuitRequestHurriesTheExit) {
  StartProbe("tmux-256color", {"slowquit"});
  ASSERT_EQ(kill(ProbePid(), SIGTERM), 0);
  ASSERT_TRUE(session_->WaitForText("QUIT EVENT 1", 5));
  ASSERT_EQ(kill(ProbePid(), SIGTERM), 0);
  EXPECT_EQ(ExitStatus(3), 0);
  EXPECT_TRUE(TerminalRestored());
  EXPECT_EQ(ReadText(dir_ / "PROBE.OUT"), "HURRIED\r\n");
}

TEST_F(RealTerminal, CtrlCIsAQuitRequestAndTwiceHurriesIt) {
  StartProbe("tmux-256color", {"slowquit"});
  session_->SendKeys({"C-c"});
  ASSERT_TRUE(session_->WaitForText("QUIT EVENT 1", 5)) << session_->Capture();
  session_->SendKeys({"C-c"});
  EXPECT_EQ(ExitStatus(3), 0);
  EXPECT_TRUE(TerminalRestored());
  EXPECT_EQ(ReadText(dir_ / "PROBE.OUT"), "HURRIED\r\n");
}

// Two Ctrl+C in one read (a paste, a fast double press): a quit, hurried, never a kill.
TEST_F(RealTerminal, TwoCtrlCInOneReadStillEndInOrder) {
  StartProbe("tmux-256color", {"slowquit"});
  session_->SendLiteral("\x03\x03");
  EXPECT_EQ(ExitStatus(3), 0) << session_->Capture();
  EXPECT_TRUE(TerminalRestored());
  EXPECT_EQ(ReadText(dir_ / "PROBE.OUT"), "HURRIED\r\n");
}

// A program that no longer listens is not kept alive by its own guard: a request that
// comes more than 5 s after the first ends it at once, the terminal given back.
TEST_F(RealTerminal, ADeafExitIsEndedByALateRequest) {
  StartProbe("tmux-256color", {"deafquit"});
  ASSERT_EQ(kill(ProbePid(), SIGTERM), 0);
  ASSERT_TRUE(session_->WaitForText("QUIT EVENT 1", 5));
  ASSERT_EQ(kill(ProbePid(), SIGTERM), 0);
  EXPECT_EQ(ExitStatus(1), -1) << "a second request within 5 s only hurries";
  std::this_thread::sleep_for(std::chrono::milliseconds(4500));
  ASSERT_EQ(kill(ProbePid(), SIGTERM), 0);
  EXPECT_EQ(ExitStatus(3), 128 + SIGTERM);
  EXPECT_TRUE(TerminalRestored());
}

TEST_F(RealTerminal, CrashSignalRestoresTheTerminalAndStillKills) {
  for (int sig : {SIGSEGV, SIGABRT, SIGQUIT, SIGVTALRM, SIGPROF, SIGRTMIN + 3}) {
    StartProbe("tmux-256color");
    ASSERT_EQ(kill(ProbePid(), sig), 0);
    EXPECT_EQ(ExitStatus(), 128 + sig) << sig;
    EXPECT_TRUE(TerminalRestored()) << sig;
    session_.reset();
    std::filesystem::remove(dir_ / "status");
    std::filesystem::remove(dir_ / "after");
  }
}

// With the output sent elsewhere the terminal library keeps its modes on standard
// error: a signal still gives that terminal back.
TEST_F(RealTerminal, OutputElsewhereStillGetsItsTerminalBack) {
  redirect_ = " > out";
  for (int sig : {SIGSEGV, SIGVTALRM, SIGTERM, SIGXCPU}) {
    StartProbe("tmux-256color");
    ASSERT_EQ(kill(ProbePid(), sig), 0);
    // SIGXCPU, a soft CPU-time limit, is a request to end like SIGTERM.
    EXPECT_EQ(ExitStatus(), sig == SIGTERM || sig == SIGXCPU ? 0 : 128 + sig) << sig;
    EXPECT_TRUE(TerminalRestored()) << sig;
    session_.reset();
    for (const char* name : {"status", "after", "PROBE.PID"}) std::filesystem::remove(dir_ / name);
  }
}

// Signals a game can live through: it goes on reading keys, and ends when asked.
TEST_F(RealTerminal, HarmlessSignalsLeaveItRunning) {
  StartProbe("tmux-256color");
  for (int sig : {SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXFSZ}) {
    ASSERT_EQ(kill(ProbePid(), sig), 0) << sig;
  }
  session_->SendLiteral("k");
  EXPECT_TRUE(session_->WaitForText("KEY 1: 6B", 5)) << session_->Capture();
  session_->SendLiteral("q");
  EXPECT_EQ(ExitStatus(), 0);
  EXPECT_TRUE(TerminalRestored());
}

// Input that is not a terminal and at its end (here /dev/null): one quit request, and
// no spinning on an input that will never bring a key.
TEST_F(RealTerminal, InputAtItsEndAsksOnceToQuit) {
  TmuxOptions options;
  options.directory = dir_.string();
  session_ = std::make_unique<TmuxSession>(
      std::vector<std::string>{"sh", "-c",
                               "\"$0\" slowquit < /dev/null; echo $? > status; touch after",
                               VELMORAN_PROBE_BINARY},
      options);
  ASSERT_TRUE(session_->Started());
  ASSERT_TRUE(session_->WaitForText("QUIT EVENT 1", 5)) << session_->Capture();
  EXPECT_FALSE(session_->WaitForText("QUIT EVENT 2", 1));
  // A signal after it (a hang-up brings both, in either order) only hurries the exit,
  // which still writes its file.
  ASSERT_EQ(kill(ProbePid(), SIGTERM), 0);
  EXPECT_EQ(ExitStatus(3), 0);
  EXPECT_EQ(ReadText(dir_ / "PROBE.OUT"), "HURRIED\r\n");
}

// A one-second tone keeps the music playing for about a second, with an audio device
// (SDL's disk driver) or with none at all: the program waits alike.
TEST_F(RealTerminal, MusicPlaysForItsLengthWithOrWithoutAudio) {
  const std::vector<std::vector<std::string>> setups = {
      {"SDL_AUDIODRIVER=no-such-driver"},
      {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + (dir_ / "audio.raw").string()}};
  for (const auto& environment : setups) {
    StartProbe("tmux-256color", {"tone"}, 80, 25, environment);
    ASSERT_TRUE(session_->WaitForText("SILENT"));
    const auto start = std::chrono::steady_clock::now();
    session_->SendLiteral("t");
    EXPECT_TRUE(session_->WaitForText("MUSIC", 2)) << environment[0];
    EXPECT_TRUE(session_->WaitForText("SILENT", 4)) << environment[0];
    const double heard =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(heard, 0.9) << environment[0];
    session_.reset();
  }
  EXPECT_GT(std::filesystem::file_size(dir_ / "audio.raw"), 44100u * 2 * 9 / 10);
}

// A program waiting for a key sleeps on its input: under 2 % of a core.
TEST_F(RealTerminal, WaitingForAKeyUsesAlmostNoProcessor) {
  StartProbe("tmux-256color");
  auto cpu_ticks = [&] {
    std::istringstream stat(ReadText("/proc/" + std::to_string(ProbePid()) + "/stat"));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 1; i <= 15 && stat >> field; ++i) {
      if (i == 14) utime = std::atol(field.c_str());
      if (i == 15) stime = std::atol(field.c_str());
    }
    return utime + stime;
  };
  const long before = cpu_ticks();
  const double seconds = 3.0;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double used = static_cast<double>(cpu_ticks() - before) / sysconf(_SC_CLK_TCK);
  RecordProperty("cpu_share_percent", std::to_string(100 * used / seconds));
  EXPECT_LT(used / seconds, 0.02);
}

TEST_F(RealTerminal, GameBinaryStartsInTheTerminal) {
  if (!std::filesystem::exists(VELMORAN_BINARY)) GTEST_SKIP() << "no game binary";
  TmuxOptions options;
  options.directory = dir_.string();
  session_ = std::make_unique<TmuxSession>(std::vector<std::string>{VELMORAN_BINARY}, options);
  ASSERT_TRUE(session_->Started());
  // Whatever it shows first, it shows something and neither hangs nor crashes.
  bool shown = false;
  for (int i = 0; i < 100 && !shown; ++i) {
    shown = session_->Capture().find_first_not_of(" \n") != std::string::npos;
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(shown);
  const int status = session_->WaitForExit(0.5);
  EXPECT_TRUE(status == -1 || status == 0) << status;
}

}  // namespace
}  // namespace velmoran
