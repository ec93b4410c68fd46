#include "display/board_display.h"

#include <string>

#include "display/number_fields.h"
#include "display/screen_map.h"
#include "display/side_messages.h"
#include "platform/system.h"
#include "rules/position.h"

namespace velmoran {
namespace {

constexpr uint8_t FULL_BLOCK = 219;
constexpr uint8_t SMALL_SQUARE = 254;
constexpr uint8_t TRIPLE_BAR = 240;

struct CellLook {
  uint8_t picture[3];
  int fg;
  int bg;
  bool drawn;  // unknown codes leave the three cells as they were
};

struct Colours {
  int fg;
  int bg;
};

// The gaps around every picture show only the background of either display.
Colours EmptyColours(const Palette& palette) {
  return {palette.normal, palette.colour_mode ? palette.blue : palette.black};
}

CellLook LookOf(const Palette& palette, int code) {
  const bool colour = palette.colour_mode;
  const int board_bg = EmptyColours(palette).bg;
  const int white_fg = colour ? palette.white_side : 15;
  const int black_fg = colour ? palette.black_side : 7;
  switch (code) {
    case EMPTY:
      return {{FULL_BLOCK, FULL_BLOCK, FULL_BLOCK}, palette.normal, board_bg, true};
    case WHITE_MAN:
      if (!colour && palette.alt_mono_pieces) return {{193, 197, 218}, 15, 0, true};
      return {{SMALL_SQUARE, SMALL_SQUARE, SMALL_SQUARE}, white_fg, board_bg, true};
    case BLACK_MAN:
      return {{SMALL_SQUARE, SMALL_SQUARE, SMALL_SQUARE}, black_fg, board_bg, true};
    case WHITE_KING:
      return {{TRIPLE_BAR, 'K', TRIPLE_BAR}, white_fg, board_bg, true};
    case BLACK_KING:
      return {{TRIPLE_BAR, 'K', TRIPLE_BAR}, black_fg, board_bg, true};
    case BLOCKED:
      return colour ? CellLook{{'X', 'X', 'X'}, 15, 1, true}
                    : CellLook{{'X', 'X', 'X'}, 0, 7, true};
    default:
      return {{' ', ' ', ' '}, 0, 0, false};
  }
}

// The displayed row numbers, 1 to 9 from the top, right of the board.
void ShowRowNumbers(const BoardView& view, const Palette& palette) {
  const uint8_t dim = MakeAttr(palette.coordinate, palette.background);
  for (int d = 1; d <= view.rows && d <= 9; ++d) ShowRowNumber(view, d, dim);
}

}  // namespace

int RowNumberColumn(const BoardView& view) {
  return ScreenColumn(view.cols + 1);
}

// The draw countdown's panel starts one column further right: where it writes on a line,
// that row's number gives way, so that the two never run together ("4DRAW").
void ShowRowNumber(const BoardView& view, int d, uint8_t attr) {
  TextScreen& screen = sys::Screen();
  const int line = ScreenLine(d) + 1;
  const int col = RowNumberColumn(view);
  bool panel = false;
  for (int c = col + 1; c <= TextScreen::COLS; ++c) panel = panel || screen.CharAt(line, c) != ' ';
  screen.PutCell(line, col, panel ? ' ' : static_cast<uint8_t>('0' + d), attr);
}

void DrawSquare(const BoardView& view, const Palette& palette, const Position& board, int row,
                int col) {
  if (!IsOnBoard(row, col, view.rows, view.cols)) return;
  TextScreen& screen = sys::Screen();
  const int line = ScreenLine(DisplayRow(view, row));
  const int anchor = ScreenColumn(col);
  const Colours empty = EmptyColours(palette);
  const uint8_t gap = MakeAttr(empty.fg, empty.bg);
  // Seven cells: the anchor blank on all three lines, and the picture with a blank after it.
  screen.PutCell(line, anchor, ' ', gap);
  screen.PutCell(line + 1, anchor, ' ', gap);
  const CellLook look = LookOf(palette, board[row][col]);
  if (look.drawn) {
    const uint8_t attr = MakeAttr(look.fg, look.bg);
    for (int i = 0; i < 3; ++i) screen.PutCell(line + 1, anchor + 1 + i, look.picture[i], attr);
  }
  screen.PutCell(line + 1, anchor + 4, ' ', gap);
  screen.PutCell(line + 2, anchor, ' ', gap);
  screen.Locate(line + 2, anchor + 1);
  screen.SetColour(empty.fg, empty.bg);
}

void DrawBoard(const BoardView& view, const Palette& palette, Position& board) {
  int white = 0;
  int black = 0;
  for (int r = 1; r <= view.rows; ++r) {
    for (int c = 1; c <= view.cols; ++c) {
      const int code = board[r][c];
      if (IsNoPiece(code)) continue;
      if (code < 0) ++white;
      if (code > 0) ++black;
    }
  }
  board[0][WHITE_COUNT] = static_cast<int16_t>(white);
  board[0][BLACK_COUNT] = static_cast<int16_t>(black);

  for (int r = 1; r <= view.rows; ++r) {
    for (int c = 1; c <= view.cols; ++c) DrawSquare(view, palette, board, r, c);
  }

  TextScreen& screen = sys::Screen();
  const FigureLines lines = ScoreLines(view);
  const int count_col = ScreenColumn(1) - 3;
  SetSideColour(palette, Side::WHITE, MessageStyle::Plain);
  screen.Locate(lines.top, count_col);
  screen.Print(NumberField(white, 2));
  SetSideColour(palette, Side::BLACK, MessageStyle::Plain);
  screen.Locate(lines.bottom + 2, count_col);
  screen.Print(NumberField(black, 2));
  screen.SetColour(palette.normal, palette.background);
}

void ShowBoardCoordinates(const BoardView& view, const Palette& palette) {
  TextScreen& screen = sys::Screen();
  const uint8_t dim = MakeAttr(palette.coordinate, palette.background);
  ShowRowNumbers(view, palette);
  // Below each column's pictures on the board's bottom line, whose cells between the
  // square anchors the squares never draw.
  const int bottom = ScreenLine(view.rows) + 2;
  for (int c = 1; c <= view.cols && c <= 9; ++c) {
    screen.PutCell(bottom, ScreenColumn(c) + 2, static_cast<uint8_t>('0' + c), dim);
  }
}

namespace {

bool IsPiecePicture(const TextScreen& screen, int line, int col) {
  const uint8_t a = screen.CharAt(line, col);
  const uint8_t b = screen.CharAt(line, col + 1);
  const uint8_t c = screen.CharAt(line, col + 2);
  return (a == SMALL_SQUARE && b == SMALL_SQUARE && c == SMALL_SQUARE) ||
         (a == TRIPLE_BAR && b == 'K' && c == TRIPLE_BAR);
}

// The cell in a side's new colour when it shows that side's old one.
void Recolour(TextScreen& screen, const Palette& palette, int line, int col, int old_white,
              int old_black) {
  const uint8_t attr = screen.AttrAt(line, col);
  const int fg = AttrFg(attr);
  const int bg = AttrBg(attr);
  int now = fg;
  if (fg == old_white) now = palette.white_side;
  if (fg == old_black) now = palette.black_side;
  if (now != fg) screen.PutCell(line, col, screen.CharAt(line, col), MakeAttr(now, bg));
}

}  // namespace

void RecolourMen(const BoardView& view, const Palette& palette, int old_white, int old_black) {
  if (!palette.colour_mode) return;
  TextScreen& screen = sys::Screen();
  const int board_bg = EmptyColours(palette).bg;
  // Whatever position the board area shows (the game's or one of the search's), its
  // pieces are found on the screen itself; a window over the board has no pieces.
  for (int d = 1; d <= view.rows; ++d) {
    const int line = ScreenLine(d) + 1;
    for (int c = 1; c <= view.cols; ++c) {
      const int col = ScreenColumn(c) + 1;
      if (!IsPiecePicture(screen, line, col) || AttrBg(screen.AttrAt(line, col)) != board_bg) {
        continue;
      }
      for (int i = 0; i < 3; ++i) Recolour(screen, palette, line, col + i, old_white, old_black);
    }
  }
  // The piece counts and side scores beside the board.
  const FigureLines lines = ScoreLines(view);
  for (const int line : {lines.top, lines.top + 2, lines.bottom, lines.bottom + 2}) {
    for (int col = ScreenColumn(1) - 7; col < ScreenColumn(1) - 1; ++col) {
      if (screen.CharAt(line, col) != ' ') {
        Recolour(screen, palette, line, col, old_white, old_black);
      }
    }
  }
}

void ShowBoardCopy(const BoardView& view, const Palette& palette, const Position& source) {
  Position scratch{};
  for (int r = 0; r <= view.rows; ++r) {
    for (int c = 0; c <= view.cols; ++c) scratch[r][c] = source[r][c];
  }
  DrawBoard(view, palette, scratch);
}

FigureLines ScoreLines(const BoardView& view) {
  return FigureLines{ScreenLine(1) + 1, ScreenLine(view.rows) - 1};
}

void ShowSidePanel(const BoardView& view, const Palette& palette, const CountdownPanel& panel) {
  TextScreen& screen = sys::Screen();
  const int line0 = ScreenLine(view.rows / 2 + 1) - 1;
  const int col0 = ScreenColumn(view.cols + 1) + 1;
  if (!panel.shown) {
    screen.SetColour(palette.normal, palette.background);
    for (int line = line0; line <= line0 + 3; ++line) {
      screen.Locate(line, col0);
      screen.Print(std::string(80 - col0 + 1, ' '));
    }
    return;
  }
  SetSideColour(palette, panel.offerer, MessageStyle::Plain);
  screen.Locate(line0, col0);
  screen.Print("DRAW");
  screen.Locate(line0 + 1, col0);
  screen.Print("IN");
  screen.Locate(line0 + 2, col0);
  screen.Print(NumberField(panel.rounds_left < 0 ? 0 : panel.rounds_left, 5));
  screen.Locate(line0 + 3, col0);
  screen.Print("  (" + NumberField(panel.difference, 2) + ")");
  // The row numbers on these lines give way to the panel.
  for (int line = line0; line <= line0 + 3; ++line) {
    screen.PutCell(line, col0 - 1, ' ', screen.AttrAt(line, col0 - 1));
  }
}

}  // namespace velmoran
