#define NCURSES_WIDECHAR 1
#include "platform/real/curses_terminal.h"

#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "platform/mouse_driver.h"
#include "platform/real/signal_guard.h"
#include "platform/real/terminal_description.h"

namespace velmoran {
namespace {

constexpr int kRows = TextScreen::ROWS;
constexpr int kCols = TextScreen::COLS;
// Blank columns between the screen and the side panel.
constexpr int kPanelGap = 1;

InputEvent KeyEvent(std::string text) {
  InputEvent event;
  event.kind = InputEvent::Kind::Key;
  event.key = std::move(text);
  return event;
}

InputEvent QuitEvent() {
  InputEvent event;
  event.kind = InputEvent::Kind::Quit;
  return event;
}

// The keypad keys as the PC's extended keys (zero and the scan code).
std::optional<std::string> KeyTextOfCode(int code) {
  if (code >= KEY_F(1) && code <= KEY_F(10)) return FunctionKey(code - KEY_F(1) + 1);
  if (code == KEY_F(11)) return ExtendedKey(SCAN_F11);
  if (code == KEY_F(12)) return ExtendedKey(SCAN_F12);
  switch (code) {
    case KEY_UP:
      return ExtendedKey(SCAN_UP);
    case KEY_DOWN:
      return ExtendedKey(SCAN_DOWN);
    case KEY_LEFT:
      return ExtendedKey(SCAN_LEFT);
    case KEY_RIGHT:
      return ExtendedKey(SCAN_RIGHT);
    case KEY_HOME:
    case KEY_A1:
      return ExtendedKey(SCAN_HOME);
    case KEY_END:
    case KEY_C1:
      return ExtendedKey(SCAN_END);
    case KEY_PPAGE:
    case KEY_A3:
      return ExtendedKey(SCAN_PGUP);
    case KEY_NPAGE:
    case KEY_C3:
      return ExtendedKey(SCAN_PGDN);
    case KEY_IC:
      return ExtendedKey(SCAN_INSERT);
    case KEY_DC:
      return ExtendedKey(SCAN_DELETE);
    case KEY_B2:
      return ExtendedKey(SCAN_KEYPAD_CENTRE);
    case KEY_BTAB:
      return ExtendedKey(SCAN_BACK_TAB);
    case KEY_ENTER:
      return std::string("\r");
    case KEY_BACKSPACE:
      return std::string("\b");
    default:
      return std::nullopt;
  }
}

// Alt with a letter, as the PC reports it: zero and the letter key's scan code.
std::optional<std::string> AltLetter(wint_t ch) {
  static constexpr int kScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (ch >= 'a' && ch <= 'z') return ExtendedKey(kScan[ch - 'a']);
  if (ch >= 'A' && ch <= 'Z') return ExtendedKey(kScan[ch - 'A']);
  return std::nullopt;
}

// Sequences that common terminals send for these keys whatever their terminal
// description says (a terminal inside tmux or screen, a console, an rxvt, a putty).
// Each is taught to the terminal library unless it already means something.
void DefineCommonKeySequences() {
  struct Sequence {
    const char* bytes;
    int code;
  };
  static const Sequence kSequences[] = {
      {"\033[A", KEY_UP},      {"\033[B", KEY_DOWN},    {"\033[C", KEY_RIGHT},
      {"\033[D", KEY_LEFT},    {"\033OA", KEY_UP},      {"\033OB", KEY_DOWN},
      {"\033OC", KEY_RIGHT},   {"\033OD", KEY_LEFT},    {"\033[H", KEY_HOME},
      {"\033[F", KEY_END},     {"\033OH", KEY_HOME},    {"\033OF", KEY_END},
      {"\033[1~", KEY_HOME},   {"\033[4~", KEY_END},    {"\033[7~", KEY_HOME},
      {"\033[8~", KEY_END},    {"\033[2~", KEY_IC},     {"\033[3~", KEY_DC},
      {"\033[5~", KEY_PPAGE},  {"\033[6~", KEY_NPAGE},  {"\033OP", KEY_F(1)},
      {"\033OQ", KEY_F(2)},    {"\033OR", KEY_F(3)},    {"\033OS", KEY_F(4)},
      {"\033[11~", KEY_F(1)},  {"\033[12~", KEY_F(2)},  {"\033[13~", KEY_F(3)},
      {"\033[14~", KEY_F(4)},  {"\033[15~", KEY_F(5)},  {"\033[17~", KEY_F(6)},
      {"\033[18~", KEY_F(7)},  {"\033[19~", KEY_F(8)},  {"\033[20~", KEY_F(9)},
      {"\033[21~", KEY_F(10)}, {"\033[23~", KEY_F(11)}, {"\033[24~", KEY_F(12)},
      {"\033[[A", KEY_F(1)},   {"\033[[B", KEY_F(2)},   {"\033[[C", KEY_F(3)},
      {"\033[[D", KEY_F(4)},   {"\033[[E", KEY_F(5)}};
  for (const Sequence& s : kSequences) {
    if (key_defined(s.bytes) == 0) define_key(s.bytes, s.code);
  }
}

std::string CapString(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  return value;
}

}  // namespace

std::unique_ptr<CursesTerminal> CursesTerminal::Open() {
  std::unique_ptr<CursesTerminal> terminal(new CursesTerminal());
  if (!terminal->Start()) return nullptr;
  return terminal;
}

CursesTerminal::~CursesTerminal() {
  Close();
}

bool CursesTerminal::Start() {
  const int terminal_fd = real::TerminalFd();
  termios normal{};
  const bool have_termios = terminal_fd >= 0 && tcgetattr(terminal_fd, &normal) == 0;
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  // An unknown TERM still gets a terminal that every emulator understands.
  for (const char* fallback : {"xterm-256color", "xterm", "vt100"}) {
    if (screen != nullptr) break;
    screen = newterm(fallback, stdout, stdin);
  }
  if (screen == nullptr) return false;
  screen_ = screen;
  set_term(screen);
  open_ = true;

  // Ctrl+C, Ctrl+Z and Ctrl+S arrive as keys: Ctrl+C is turned into a quit request, the
  // terminal's suspend key (Ctrl+Z unless stty says otherwise) suspends the game.
  raw();
  if (have_termios) suspend_key_ = normal.c_cc[VSUSP] == _POSIX_VDISABLE ? -1 : normal.c_cc[VSUSP];
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  DefineCommonKeySequences();
  nodelay(stdscr, TRUE);
  meta(stdscr, TRUE);
  leaveok(stdscr, TRUE);
  curs_set(0);
  set_escdelay(25);
  SetUpColours();

  if (have_termios) {
    // The mouse may be taken later; switching its reports off is harmless when it is not.
    std::string restore = CapString("sgr0") + CapString("cnorm") + CapString("rmkx") +
                          "\033[?1006l\033[?1003l\033[?1002l\033[?1000l" + CapString("rmcup");
    real::SetTerminalRestore(terminal_fd, normal, restore);
  }
  return true;
}

int CursesTerminal::MouseButtonCount() {
  if (open_ && !mouse_taken_) {
    mouse_taken_ = true;
    mouseinterval(0);
    const mmask_t got = mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
    mouse_buttons_ = (got & (BUTTON1_PRESSED | BUTTON1_RELEASED)) != 0 ? 3 : 0;
  }
  return mouse_buttons_;
}

void CursesTerminal::Close() {
  if (!open_) return;
  open_ = false;
  real::ClearTerminalRestore();
  mousemask(0, nullptr);
  endwin();
  delscreen(static_cast<SCREEN*>(screen_));
  screen_ = nullptr;
  std::fflush(stdout);
}

void CursesTerminal::SetUpColours() {
  abilities_.CanBlink = !CapString("blink").empty();
  if (!has_colors() || start_color() == ERR) {
    abilities_.Colours = 0;
    return;
  }
  sixteen_colour_pairs_ = COLORS >= 16 && COLOR_PAIRS >= 129;
  abilities_.Colours = sixteen_colour_pairs_ ? 16 : 8;
  if (sixteen_colour_pairs_) {
    for (short fg = 0; fg < 16; ++fg) {
      for (short bg = 0; bg < 8; ++bg) init_pair(static_cast<short>(1 + fg * 8 + bg), fg, bg);
    }
    return;
  }
  // 64 pairs, pair 0 fixed: white on black takes pair 0, black on black its number.
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  for (short fg = 0; fg < 8; ++fg) {
    for (short bg = 0; bg < 8; ++bg) {
      const CellLook look{fg, bg};
      const short pair = PairOf(look);
      if (pair != 0) init_pair(pair, fg, bg);
    }
  }
}

short CursesTerminal::PairOf(const CellLook& look) const {
  if (abilities_.Colours == 0) return 0;
  if (sixteen_colour_pairs_) return static_cast<short>(1 + look.Fg * 8 + look.Bg);
  const int index = (look.Fg & 7) * 8 + look.Bg;
  constexpr int kWhiteOnBlack = COLOR_WHITE * 8 + COLOR_BLACK;
  if (index == kWhiteOnBlack) return 0;
  if (index == 0) return kWhiteOnBlack;
  return static_cast<short>(index);
}

void CursesTerminal::DrawCell(int row, int col, const ScreenCell& cell) {
  const CellLook look = LookOfAttr(cell.Attr, shown_.ColourOutput(), abilities_);
  attr_t attrs = A_NORMAL;
  if (look.Bold) attrs |= A_BOLD;
  if (look.Blink) attrs |= A_BLINK;
  if (look.Reverse) attrs |= A_REVERSE;
  const wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.Char)), L'\0'};
  cchar_t shown;
  setcchar(&shown, text, attrs, PairOf(look), nullptr);
  // The bottom-right cell of the terminal reports an error (the cursor cannot move
  // on), yet is drawn.
  mvwadd_wch(stdscr, row, col, &shown);
}

void CursesTerminal::DrawMargin() {
  const int border = shown_.ColourOutput() ? shown_.Border() : 0;
  const ScreenCell blank{' ', MakeAttr(7, border)};
  for (int row = 0; row < LINES; ++row) {
    for (int col = row < kRows ? kCols : 0; col < COLS; ++col) DrawCell(row, col, blank);
  }
  drawn_border_ = border;
}

PanelRoom CursesTerminal::SidePanelRoom() {
  if (!open_ || TooSmall()) return {};
  return PanelRoom{std::max(COLS - kCols - kPanelGap, 0), LINES};
}

void CursesTerminal::PresentSidePanel(const SidePanel& panel) {
  panel_ = panel;
  panel_drawn_ = false;
}

void CursesTerminal::DrawSidePanel() {
  const std::vector<PanelLine> lines = VisiblePanelLines(panel_, SidePanelRoom());
  const int left = kCols + kPanelGap;
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& text = lines[i].text;
    for (size_t k = 0; k < text.size() && left + static_cast<int>(k) < COLS; ++k) {
      DrawCell(static_cast<int>(i), left + static_cast<int>(k),
               ScreenCell{static_cast<uint8_t>(text[k]), lines[i].attr});
    }
  }
  panel_drawn_ = true;
}

void CursesTerminal::DrawTooSmallNotice() {
  werase(stdscr);
  const CellLook plain = LookOfAttr(MakeAttr(7, 0), true, abilities_);
  wattr_set(stdscr, A_NORMAL, PairOf(plain), nullptr);
  char size[64];
  std::snprintf(size, sizeof size, "THIS ONE IS %d X %d.", COLS, LINES);
  const char* lines[] = {"VELMORAN NEEDS A TERMINAL", "OF AT LEAST 80 X 25.", size};
  for (int i = 0; i < 3 && i < LINES; ++i) mvwaddnstr(stdscr, i, 0, lines[i], COLS);
  wnoutrefresh(stdscr);
  doupdate();
}

void CursesTerminal::PlaceTextCursor(bool visible) {
  const int wanted = visible ? 1 : 0;
  if (wanted != text_cursor_visibility_) {
    // curs_set fails on a terminal without the capability; nothing else to do then.
    curs_set(wanted);
    leaveok(stdscr, visible ? FALSE : TRUE);
    text_cursor_visibility_ = wanted;
  }
  if (visible) wmove(stdscr, shown_.CursorRow() - 1, shown_.CursorCol() - 1);
}

void CursesTerminal::Draw() {
  if (!open_) return;
  if (LINES < kRows || COLS < kCols) {
    too_small_ = true;
    drawn_valid_ = false;
    PlaceTextCursor(false);
    DrawTooSmallNotice();
    return;
  }
  if (too_small_ || shown_.ColourOutput() != drawn_colour_output_) drawn_valid_ = false;
  too_small_ = false;
  drawn_colour_output_ = shown_.ColourOutput();
  if (!drawn_valid_) werase(stdscr);
  const int border = shown_.ColourOutput() ? shown_.Border() : 0;
  if (!drawn_valid_ || border != drawn_border_ || !panel_drawn_) {
    DrawMargin();
    DrawSidePanel();
  }
  for (int row = 0; row < kRows; ++row) {
    for (int col = 0; col < kCols; ++col) {
      ScreenCell cell = shown_.CellAt(row + 1, col + 1);
      if (cursor_shown_ && row == mouse_row_ && col == mouse_col_)
        cell = sys::MouseCursorCell(cell);
      ScreenCell& drawn = drawn_[static_cast<size_t>(row * kCols + col)];
      if (drawn_valid_ && drawn == cell) continue;
      DrawCell(row, col, cell);
      drawn = cell;
    }
  }
  drawn_valid_ = true;
  PlaceTextCursor(shown_.CursorShown());
  wnoutrefresh(stdscr);
  doupdate();
}

void CursesTerminal::Resized() {
  drawn_valid_ = false;
  clearok(curscr, TRUE);
  Draw();
}

void CursesTerminal::Present(const TextScreen& screen, bool mouse_cursor_shown) {
  shown_ = screen;
  cursor_shown_ = mouse_cursor_shown && mouse_buttons_ != 0;
  Draw();
}

bool CursesTerminal::TooSmall() const {
  return LINES < kRows || COLS < kCols;
}

std::optional<InputEvent> CursesTerminal::NextEvent() {
  if (!pending_.empty()) {
    InputEvent event = std::move(pending_.front());
    pending_.pop_front();
    return event;
  }
  // Bytes that make no event (a resize, an unknown sequence) are read on, but not for
  // ever: endless input must not keep one poll going.
  for (int i = 0; i < kReadsPerPoll; ++i) {
    bool again = false;
    std::optional<InputEvent> event = ReadOne(again);
    if (event || !again) return event;
  }
  return std::nullopt;
}

std::optional<InputEvent> CursesTerminal::Poll() {
  if (!open_) return std::nullopt;
  if (real::TakeQuitSignal()) return QuitEvent();
  // While the screen is too small to show the game, keys wait until it is large enough
  // (at most a keyboard buffer of them), and clicks, aimed at nothing, are dropped.
  for (int i = 0; i < kReadsPerPoll; ++i) {
    if (!TooSmall() && !held_.empty()) {
      InputEvent event = std::move(held_.front());
      held_.pop_front();
      return event;
    }
    std::optional<InputEvent> event = NextEvent();
    if (!event || event->kind == InputEvent::Kind::Quit) return event;
    if (!TooSmall()) {
      if (held_.empty()) return event;
      pending_.push_front(std::move(*event));
      continue;
    }
    if (event->kind == InputEvent::Kind::Key) {
      if (held_.size() >= KEY_BUFFER_KEYS) held_.pop_front();  // as the buffer would keep
      held_.push_back(std::move(*event));
    }
  }
  return std::nullopt;
}

std::optional<InputEvent> CursesTerminal::ReadOne(bool& again) {
  wint_t ch = 0;
  const int got = wget_wch(stdscr, &ch);
  if (got == ERR) return std::nullopt;
  again = true;
  if (got == KEY_CODE_YES) {
    if (ch == KEY_RESIZE) {
      Resized();
      return std::nullopt;
    }
    if (ch == KEY_MOUSE) {
      ReadMouse();
      return std::nullopt;
    }
    if (std::optional<std::string> text = KeyTextOfCode(static_cast<int>(ch))) {
      return KeyEvent(*text);
    }
    return std::nullopt;  // a key that means nothing here
  }
  return KeyOfChar(ch, again);
}

std::optional<InputEvent> CursesTerminal::KeyOfChar(unsigned ch, bool& again) {
  if (ch == 27) return AfterEscape(again);
  if (static_cast<int>(ch) == suspend_key_) {
    Suspend();
    return std::nullopt;
  }
  if (ch == 3) return QuitEvent();
  if (ch == 127) return KeyEvent("\b");
  if (ch < 128) return KeyEvent(std::string(1, static_cast<char>(ch)));
  if (std::optional<uint8_t> byte = Cp437FromUnicode(ch)) {
    return KeyEvent(std::string(1, static_cast<char>(*byte)));
  }
  return std::nullopt;
}

// Esc followed at once by a digit is Alt+digit, F1..F10 (0 for F10), for terminals that
// keep the function keys for themselves; Esc with a letter is Alt+letter. Sequences the
// terminal library did not know are dropped whole, so that they never count as an Esc.
std::optional<InputEvent> CursesTerminal::AfterEscape(bool& again) {
  wint_t next = 0;
  const int got = wget_wch(stdscr, &next);
  if (got == ERR) return KeyEvent("\x1b");
  if (got == KEY_CODE_YES) {
    ungetch(static_cast<int>(next));
    return KeyEvent("\x1b");
  }
  if (next >= '0' && next <= '9') return KeyEvent(FunctionKey(next == '0' ? 10 : next - '0'));
  if (next == '[') {
    // Parameters and intermediates, up to the final byte.
    for (int i = 0; i < 64; ++i) {
      wint_t part = 0;
      if (wget_wch(stdscr, &part) != OK || (part >= 0x40 && part <= 0x7E)) break;
    }
    again = true;
    return std::nullopt;
  }
  if (next == 'O') {
    wint_t final_byte = 0;
    if (wget_wch(stdscr, &final_byte) == ERR) return KeyEvent(*AltLetter('O'));
    again = true;
    return std::nullopt;
  }
  if (std::optional<std::string> alt = AltLetter(next)) return KeyEvent(*alt);
  unget_wch(static_cast<wchar_t>(next));
  return KeyEvent("\x1b");
}

// As the terminal itself would on its suspend key: SIGTSTP to the whole foreground job,
// a shell script that started the game included. The terminal library's handler gives the
// terminal back before the stop and redraws the screen when the job goes on; where the
// signal is ignored (no job control) the key does nothing.
void CursesTerminal::Suspend() {
  kill(0, SIGTSTP);
}

void CursesTerminal::ReadMouse() {
  MEVENT ev{};
  if (getmouse(&ev) != OK) return;
  struct Button {
    mmask_t pressed, released, clicked;
    int bit;
  };
  static constexpr Button kButtons[] = {
      {BUTTON1_PRESSED, BUTTON1_RELEASED,
       BUTTON1_CLICKED | BUTTON1_DOUBLE_CLICKED | BUTTON1_TRIPLE_CLICKED, 1},
      {BUTTON3_PRESSED, BUTTON3_RELEASED,
       BUTTON3_CLICKED | BUTTON3_DOUBLE_CLICKED | BUTTON3_TRIPLE_CLICKED, 2},
      {BUTTON2_PRESSED, BUTTON2_RELEASED,
       BUTTON2_CLICKED | BUTTON2_DOUBLE_CLICKED | BUTTON2_TRIPLE_CLICKED, 4}};
  const int row = std::max(0, ev.y);
  const int col = std::max(0, ev.x);
  const bool moved = row != mouse_row_ || col != mouse_col_;
  mouse_row_ = row;
  mouse_col_ = col;
  auto report = [&] {
    InputEvent event;
    event.kind = InputEvent::Kind::Mouse;
    event.mouse = MouseReport{col * 8, row * 8, mouse_state_};
    pending_.push_back(event);
  };
  bool reported = false;
  for (const Button& b : kButtons) {
    if (ev.bstate & b.pressed) mouse_state_ |= b.bit;
    if (ev.bstate & b.released) mouse_state_ &= ~b.bit;
    if (ev.bstate & b.clicked) {
      mouse_state_ |= b.bit;
      report();
      mouse_state_ &= ~b.bit;
    }
    if (ev.bstate & (b.pressed | b.released | b.clicked)) {
      report();
      reported = true;
    }
  }
  if (!reported && moved) report();
  if (cursor_shown_ && moved) Draw();
}

void CursesTerminal::Rest(double seconds) {
  if (!open_) return;
  pollfd wake{real::SignalWakeFd(), POLLIN, 0};
  const int ms = static_cast<int>(std::ceil(std::clamp(seconds, 0.0, 1.0) * 1000));
  poll(&wake, wake.fd >= 0 ? 1 : 0, ms);
}

void CursesTerminal::WaitForInput(double seconds) {
  if (!open_ || !pending_.empty() || (!held_.empty() && !TooSmall())) return;
  pollfd fds[2];
  nfds_t count = 0;
  if (!input_lost_) fds[count++] = pollfd{STDIN_FILENO, POLLIN, 0};
  if (real::SignalWakeFd() >= 0) fds[count++] = pollfd{real::SignalWakeFd(), POLLIN, 0};
  const int ms = static_cast<int>(std::ceil(std::clamp(seconds, 0.0, 1.0) * 1000));
  const int ready = poll(fds, count, ms);
  if (ready <= 0 || input_lost_) return;
  const short events = fds[0].revents;
  int waiting = 0;
  // Readable with nothing to read, or hung up: the terminal has gone. The program is
  // asked to end once, and sleeps on its timeouts from then on instead of spinning.
  // (Input that cannot say how much is waiting, /dev/null for one, is at its end too.)
  const bool gone =
      (events & (POLLHUP | POLLERR | POLLNVAL)) != 0 ||
      ((events & POLLIN) && (ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0 || waiting == 0));
  if (gone) {
    input_lost_ = true;
    pending_.push_back(QuitEvent());
  }
}

}  // namespace velmoran
