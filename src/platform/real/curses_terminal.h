#pragma once
// The terminal through ncursesw: draws the 80 x 25 cell model (code page 437 as Unicode,
// the PC's colours), reads keys and the mouse, and sleeps on its input.
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/devices.h"
#include "platform/terminal_colours.h"
#include "platform/text_screen.h"

namespace velmoran {

class CursesTerminal : public TerminalDevice {
 public:
  // Takes over the terminal on standard input and output; nothing when it cannot.
  static std::unique_ptr<CursesTerminal> Open();
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void Present(const TextScreen& screen, bool mouse_cursor_shown) override;
  std::optional<InputEvent> Poll() override;
  void WaitForInput(double seconds) override;
  void Rest(double seconds) override;
  // The mouse is taken from the terminal only when the program resets its driver, so
  // that without one (the "no mouse" option) the terminal's own selection still works.
  int MouseButtonCount() override;
  bool IsMonochrome() override { return abilities_.Colours == 0; }
  // The panel goes right of the screen, one column apart, when the terminal is wide enough.
  void PresentSidePanel(const SidePanel& panel) override;
  PanelRoom SidePanelRoom() override;

  // Gives the terminal back in its normal state; safe to call more than once.
  void Close();

 private:
  CursesTerminal() = default;
  bool Start();
  void SetUpColours();
  short PairOf(const CellLook& look) const;
  void DrawCell(int row, int col, const ScreenCell& cell);
  void Draw();
  void DrawMargin();
  void DrawSidePanel();
  void DrawTooSmallNotice();
  // The terminal's own cursor: visible at the screen's cursor while a prompt waits.
  void PlaceTextCursor(bool visible);
  void Resized();
  bool TooSmall() const;
  std::optional<InputEvent> NextEvent();
  std::optional<InputEvent> ReadOne(bool& again);
  std::optional<InputEvent> KeyOfChar(unsigned ch, bool& again);
  std::optional<InputEvent> AfterEscape(bool& again);
  void ReadMouse();
  void Suspend();

  void* screen_ = nullptr;  // the curses SCREEN
  bool open_ = false;
  TerminalAbilities abilities_;
  bool sixteen_colour_pairs_ = false;

  TextScreen shown_;  // what the program last presented
  bool cursor_shown_ = false;
  int text_cursor_visibility_ = 0;  // what curs_set was last given
  std::array<ScreenCell, TextScreen::ROWS * TextScreen::COLS> drawn_{};  // on the terminal
  bool drawn_valid_ = false;
  int drawn_border_ = -1;
  bool drawn_colour_output_ = true;
  bool too_small_ = false;
  SidePanel panel_;
  bool panel_drawn_ = false;  // the margin shows panel_ as it is

  bool mouse_taken_ = false;
  int mouse_buttons_ = 0;  // buttons of the mouse, 0 when there is none
  int mouse_state_ = 0;    // buttons held down now
  int mouse_row_ = -1;     // 0-based terminal cell of the last mouse report
  int mouse_col_ = -1;
  static constexpr int kReadsPerPoll = 64;
  std::deque<InputEvent> pending_;
  std::deque<InputEvent> held_;  // keys typed while the screen was too small
  bool input_lost_ = false;      // the terminal hung up
  int suspend_key_ = 26;         // the terminal's suspend character, -1 when it has none
};

}  // namespace velmoran
