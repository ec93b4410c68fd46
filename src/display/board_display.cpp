#include "display/board_display.h"

#include <string>

#include "core/game_state.h"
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
Colours EmptyColours() {
  const GameState& g = Game;
  return {g.NormalColour, g.ColourMode ? g.ColourBlue : g.ColourBlack};
}

CellLook LookOf(int code) {
  const GameState& g = Game;
  const bool colour = g.ColourMode != 0;
  const int board_bg = EmptyColours().bg;
  const int white_fg = colour ? g.WhiteColour : 15;
  const int black_fg = colour ? g.BlackColour : 7;
  switch (code) {
    case EMPTY:
      return {{FULL_BLOCK, FULL_BLOCK, FULL_BLOCK}, g.NormalColour, board_bg, true};
    case WHITE_MAN:
      if (!colour && g.AltMonoPieces) return {{193, 197, 218}, 15, 0, true};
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
void ShowRowNumbers() {
  const uint8_t dim = MakeAttr(Game.CoordinateColour, Game.BackgroundColour);
  for (int d = 1; d <= Game.Rows && d <= 9; ++d) ShowRowNumber(d, dim);
}

}  // namespace

int RowNumberColumn() {
  return ScreenColumn(Game.Cols + 1);
}

// The draw countdown's panel starts one column further right: where it writes on a line,
// that row's number gives way, so that the two never run together ("4DRAW").
void ShowRowNumber(int d, uint8_t attr) {
  TextScreen& screen = sys::Screen();
  const int line = ScreenLine(d) + 1;
  const int col = RowNumberColumn();
  bool panel = false;
  for (int c = col + 1; c <= TextScreen::COLS; ++c) panel = panel || screen.CharAt(line, c) != ' ';
  screen.PutCell(line, col, panel ? ' ' : static_cast<uint8_t>('0' + d), attr);
}

void DrawSquare(const Position& board, int row, int col) {
  if (!IsOnBoard(row, col, Game.Rows, Game.Cols)) return;
  TextScreen& screen = sys::Screen();
  const int line = ScreenLine(DisplayRow(row));
  const int anchor = ScreenColumn(col);
  const Colours empty = EmptyColours();
  const uint8_t gap = MakeAttr(empty.fg, empty.bg);
  // Seven cells: the anchor blank on all three lines, and the picture with a blank after it.
  screen.PutCell(line, anchor, ' ', gap);
  screen.PutCell(line + 1, anchor, ' ', gap);
  const CellLook look = LookOf(board[row][col]);
  if (look.drawn) {
    const uint8_t attr = MakeAttr(look.fg, look.bg);
    for (int i = 0; i < 3; ++i) screen.PutCell(line + 1, anchor + 1 + i, look.picture[i], attr);
  }
  screen.PutCell(line + 1, anchor + 4, ' ', gap);
  screen.PutCell(line + 2, anchor, ' ', gap);
  screen.Locate(line + 2, anchor + 1);
  screen.SetColour(empty.fg, empty.bg);
}

void DrawBoard(Position& board) {
  const GameState& g = Game;
  int white = 0;
  int black = 0;
  for (int r = 1; r <= g.Rows; ++r) {
    for (int c = 1; c <= g.Cols; ++c) {
      const int code = board[r][c];
      if (IsNoPiece(code)) continue;
      if (code < 0) ++white;
      if (code > 0) ++black;
    }
  }
  board[0][WHITE_COUNT] = static_cast<int16_t>(white);
  board[0][BLACK_COUNT] = static_cast<int16_t>(black);

  for (int r = 1; r <= g.Rows; ++r) {
    for (int c = 1; c <= g.Cols; ++c) DrawSquare(board, r, c);
  }

  TextScreen& screen = sys::Screen();
  const FigureLines lines = ScoreLines();
  const int count_col = ScreenColumn(1) - 3;
  SetSideColour(WHITE, MessageStyle::Plain);
  screen.Locate(lines.top, count_col);
  screen.Print(NumberField(white, 2));
  SetSideColour(BLACK, MessageStyle::Plain);
  screen.Locate(lines.bottom + 2, count_col);
  screen.Print(NumberField(black, 2));
  screen.SetColour(g.NormalColour, g.BackgroundColour);
}

void ShowBoardCoordinates() {
  const GameState& g = Game;
  TextScreen& screen = sys::Screen();
  const uint8_t dim = MakeAttr(g.CoordinateColour, g.BackgroundColour);
  ShowRowNumbers();
  // Below each column's pictures on the board's bottom line, whose cells between the
  // square anchors the squares never draw.
  const int bottom = ScreenLine(g.Rows) + 2;
  for (int c = 1; c <= g.Cols && c <= 9; ++c) {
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
void Recolour(TextScreen& screen, int line, int col, int old_white, int old_black) {
  const uint8_t attr = screen.AttrAt(line, col);
  const int fg = AttrFg(attr);
  const int bg = AttrBg(attr);
  int now = fg;
  if (fg == old_white) now = Game.WhiteColour;
  if (fg == old_black) now = Game.BlackColour;
  if (now != fg) screen.PutCell(line, col, screen.CharAt(line, col), MakeAttr(now, bg));
}

}  // namespace

void RecolourMen(int old_white, int old_black) {
  const GameState& g = Game;
  if (!g.ColourMode) return;
  TextScreen& screen = sys::Screen();
  const int board_bg = EmptyColours().bg;
  // Whatever position the board area shows (the game's or one of the search's), its
  // pieces are found on the screen itself; a window over the board has no pieces.
  for (int d = 1; d <= g.Rows; ++d) {
    const int line = ScreenLine(d) + 1;
    for (int c = 1; c <= g.Cols; ++c) {
      const int col = ScreenColumn(c) + 1;
      if (!IsPiecePicture(screen, line, col) || AttrBg(screen.AttrAt(line, col)) != board_bg) {
        continue;
      }
      for (int i = 0; i < 3; ++i) Recolour(screen, line, col + i, old_white, old_black);
    }
  }
  // The piece counts and side scores beside the board.
  const FigureLines lines = ScoreLines();
  for (const int line : {lines.top, lines.top + 2, lines.bottom, lines.bottom + 2}) {
    for (int col = ScreenColumn(1) - 7; col < ScreenColumn(1) - 1; ++col) {
      if (screen.CharAt(line, col) != ' ') Recolour(screen, line, col, old_white, old_black);
    }
  }
}

void ShowBoardCopy(const Position& source) {
  Position scratch{};
  for (int r = 0; r <= Game.Rows; ++r) {
    for (int c = 0; c <= Game.Cols; ++c) scratch[r][c] = source[r][c];
  }
  DrawBoard(scratch);
}

FigureLines ScoreLines() {
  return FigureLines{ScreenLine(1) + 1, ScreenLine(Game.Rows) - 1};
}

void ShowSidePanel() {
  const GameState& g = Game;
  TextScreen& screen = sys::Screen();
  const int line0 = ScreenLine(g.Rows / 2 + 1) - 1;
  const int col0 = ScreenColumn(g.Cols + 1) + 1;
  if (!g.DrawCountdown) {
    screen.SetColour(g.NormalColour, g.BackgroundColour);
    for (int line = line0; line <= line0 + 3; ++line) {
      screen.Locate(line, col0);
      screen.Print(std::string(80 - col0 + 1, ' '));
    }
    return;
  }
  const int decliner = g.DrawCountdownSide;
  const int offerer = Opponent(decliner);
  const int rounds_left = g.DrawDeadline - g.RoundNumber;
  const int difference =
      g.DrawPieceCounts[decliner == BLACK ? 2 : 1] - g.DrawPieceCounts[decliner == BLACK ? 1 : 2];
  SetSideColour(offerer, MessageStyle::Plain);
  screen.Locate(line0, col0);
  screen.Print("DRAW");
  screen.Locate(line0 + 1, col0);
  screen.Print("IN");
  screen.Locate(line0 + 2, col0);
  screen.Print(NumberField(rounds_left < 0 ? 0 : rounds_left, 5));
  screen.Locate(line0 + 3, col0);
  screen.Print("  (" + NumberField(difference, 2) + ")");
  // The row numbers on these lines give way to the panel.
  for (int line = line0; line <= line0 + 3; ++line) {
    screen.PutCell(line, col0 - 1, ' ', screen.AttrAt(line, col0 - 1));
  }
}

}  // namespace velmoran
