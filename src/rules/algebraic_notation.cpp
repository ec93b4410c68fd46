/*
 * Turns squares and moves into text and back, in either of two notations. Reading a move cuts the
 * text at its joint, parses each half as a square and gives a result only if both succeed; writing
 * builds each square's text and joins the two. Screen rows pass through the same mirroring both
 * ways, so a text must be read with the ScreenRows it was written with. No state is kept between
 * calls.
 */
#include "rules/algebraic_notation.h"

#include <cctype>

namespace velmoran {
namespace {

struct Square {
  int row = 0;
  int col = 0;
};

std::optional<int> Digit(char ch) {
  if (ch < '1' || ch > '9') return std::nullopt;
  return ch - '0';
}

// "e3" (either case): the column letter, then the row digit.
std::optional<Square> ParseAlgebraicSquare(std::string_view text) {
  if (text.size() != 2) return std::nullopt;
  // The cast to unsigned char matters: tolower is undefined for a negative char other than EOF.
  const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  const auto row = Digit(text[1]);
  if (letter < 'a' || letter > 'i' || !row) return std::nullopt;
  return Square{*row, letter - 'a' + 1};
}

// The screen's row of a board row and back (its own inverse), as the game's DisplayRow.
int ScreenRow(int row, const ScreenRows& screen) {
  return screen.white_home_at_bottom ? screen.rows - row + 1 : row;
}

// "3,5": the screen's row, a comma, the column.
std::optional<Square> ParseScreenSquare(std::string_view text, const ScreenRows& screen) {
  if (text.size() != 3 || text[1] != ',') return std::nullopt;
  const auto row = Digit(text[0]);
  const auto col = Digit(text[2]);
  // The row is checked before it is mirrored: on a 7-row board with WHITE at the bottom, a 9 would
  // otherwise become row -1.
  if (!row || !col || *row > screen.rows) return std::nullopt;
  return Square{ScreenRow(*row, screen), *col};
}

std::optional<Square> ParseSquare(std::string_view text, Coords coords, const ScreenRows& screen) {
  return coords == Coords::Screen ? ParseScreenSquare(text, screen) : ParseAlgebraicSquare(text);
}

}  // namespace

// Names match exactly, so "Screen" with a capital gives nothing.
std::optional<Coords> ParseCoords(std::string_view name) {
  if (name == "screen") return Coords::Screen;
  if (name == "algebraic") return Coords::Algebraic;
  return std::nullopt;
}

std::string_view CoordsName(Coords coords) {
  return coords == Coords::Screen ? "screen" : "algebraic";
}

std::string SquareNotation(int row, int col, Coords coords, const ScreenRows& screen) {
  if (coords == Coords::Screen)
    return std::to_string(ScreenRow(row, screen)) + "," + std::to_string(col);
  // Column 5 gives 'a' + 4, so row 3, column 5 is written "e3"; neither number is range-checked.
  return std::string(1, static_cast<char>('a' + col - 1)) + std::to_string(row);
}

std::string MoveNotation(const MoveRecord& move, Coords coords, const ScreenRows& screen) {
  const char* joint = coords == Coords::Screen ? "->" : "-";
  return SquareNotation(move.FromRow, move.FromCol, coords, screen) + joint +
         SquareNotation(move.ToRow, move.ToCol, coords, screen);
}

std::optional<MoveRecord> ParseMoveNotation(std::string_view text, Coords coords,
                                            const ScreenRows& screen) {
  const std::string_view joint = coords == Coords::Screen ? "->" : "-";
  // The first joint splits the text; a second one stays in the right half, which then fails its
  // length check.
  const size_t at = text.find(joint);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view from = text.substr(0, at);
  const std::string_view to = text.substr(at + joint.size());
  const auto a = ParseSquare(from, coords, screen);
  const auto b = ParseSquare(to, coords, screen);
  if (!a || !b) return std::nullopt;
  // The casts are required, as braces refuse to narrow an int variable to int16_t.
  return MoveRecord{1, static_cast<int16_t>(a->row), static_cast<int16_t>(a->col),
                    static_cast<int16_t>(b->row), static_cast<int16_t>(b->col)};
}

}  // namespace velmoran
