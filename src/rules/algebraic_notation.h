#pragma once
// Squares and moves written for people and other programs. Algebraic coordinates are
// fixed to the board: the column is a letter from the left (a..i), the row its number
// from WHITE's home edge (1..9, board row 1 being that edge), so "e3-h3" names the same
// move whichever home row the player chose. Screen coordinates are the digits the game
// shows beside its board and the player types, written as its announcements write
// them, "3,5->3,8": rows counted from the top of the screen, so that they depend on
// the home row (WHITE's home row at the bottom mirrors them, as the game's screen does).
#include <optional>
#include <string>
#include <string_view>

#include "core/board.h"

namespace velmoran {

enum class Coords { Screen, Algebraic };

// How the screen counts the board's rows: how many there are, and whether WHITE's home row
// is at the bottom. Only screen coordinates read it.
struct ScreenRows {
  int rows = 9;
  bool white_home_at_bottom = false;
};

// "screen" or "algebraic".
std::optional<Coords> ParseCoords(std::string_view name);
std::string_view CoordsName(Coords coords);

std::string SquareNotation(int row, int col, Coords coords, const ScreenRows& screen = {});
std::string MoveNotation(const MoveRecord& move, Coords coords, const ScreenRows& screen = {});
// A move written in either notation of `coords`; Valid = 1. Only the shape is checked
// (columns 1..9, rows 1..9 and, on the screen, at most its rows), not whether the move is
// legal.
std::optional<MoveRecord> ParseMoveNotation(std::string_view text, Coords coords,
                                            const ScreenRows& screen = {});

}  // namespace velmoran
