#pragma once
// The 80 x 25 text screen as a plain array of cells. Game code writes here; a terminal
// backend draws it. Characters are code page 437 bytes; an attribute byte holds the
// foreground in bits 0..3, the background in bits 4..6 and blinking in bit 7.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velmoran {

struct ScreenCell {
  uint8_t Char = ' ';
  uint8_t Attr = 0x07;
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

// Foreground 0..15 plus 16 for blinking, background 0..7.
constexpr uint8_t MakeAttr(int fg, int bg) {
  return static_cast<uint8_t>((fg & 15) | ((bg & 7) << 4) | ((fg & 16) ? 0x80 : 0));
}
constexpr int AttrFg(uint8_t attr) {
  return (attr & 15) | ((attr & 0x80) ? 16 : 0);
}
constexpr int AttrBg(uint8_t attr) {
  return (attr >> 4) & 7;
}

class TextScreen {
 public:
  static constexpr int ROWS = 25;
  static constexpr int COLS = 80;

  // Cursor positions are 1-based; out-of-range values are clamped onto the screen.
  void Locate(int row, int col);
  int CursorRow() const { return row_; }
  int CursorCol() const { return col_; }

  // The terminal's text cursor, shown at the cursor position where a prompt waits for its
  // input, as on a PC text screen; hidden otherwise (and at first).
  void ShowCursor(bool shown) {
    if (shown == cursor_shown_) return;
    cursor_shown_ = shown;
    ++revision_;
  }
  bool CursorShown() const { return cursor_shown_; }

  void SetColour(int fg, int bg);
  int Foreground() const { return fg_; }
  int Background() const { return bg_; }
  void SetBorder(int colour) {
    border_ = colour & 7;
    ++revision_;
  }
  int Border() const { return border_; }

  // Colour or black-and-white output; the terminal renders accordingly.
  void SetColourOutput(bool on) {
    colour_output_ = on;
    ++revision_;
  }
  bool ColourOutput() const { return colour_output_; }

  // Writes at the cursor in the current colours. After column 80 the cursor moves to
  // column 1 of the next line; below line 25 the screen scrolls up one line, but only
  // when another character is written, so text may end in the last cell.
  void Print(std::string_view cp437);
  void PrintChar(uint8_t ch);
  // Moves to column 1 of the next line (scrolling at the bottom).
  void NewLine();
  // Fills the screen with blanks in the current colours; cursor to (1, 1).
  void Clear();

  uint8_t CharAt(int row, int col) const { return cells_[Index(row, col)].Char; }
  uint8_t AttrAt(int row, int col) const { return cells_[Index(row, col)].Attr; }
  const ScreenCell& CellAt(int row, int col) const { return cells_[Index(row, col)]; }
  void PutCell(int row, int col, uint8_t ch, uint8_t attr);

  // The characters of one line as code page 437 bytes (80 of them).
  std::string RowText(int row) const;
  // The characters of one line as UTF-8.
  std::string RowUtf8(int row) const;

  // Grows on every change, so a renderer can skip unchanged frames.
  uint64_t Revision() const { return revision_; }

 private:
  static int Index(int row, int col);
  void ScrollUp();

  std::array<ScreenCell, ROWS * COLS> cells_{};
  int row_ = 1;
  int col_ = 1;
  bool wrap_pending_ = false;
  int fg_ = 7;
  int bg_ = 0;
  int border_ = 0;
  bool colour_output_ = true;
  bool cursor_shown_ = false;
  uint64_t revision_ = 0;
};

}  // namespace velmoran
