#pragma once
// Squares and moves written for people and other programs. Board coordinates are the
// game's own (row, column), written "3,5->3,8". Algebraic coordinates name the column
// by a letter from the left (a..i) and the row by its number from WHITE's home edge
// (1..9), so the same move is "e3-h3"; board row 1 is WHITE's home edge, so the row
// numbers agree and only the columns become letters.
#include <optional>
#include <string>
#include <string_view>

#include "core/board.h"

namespace velmoran {

enum class Coords { Board, Algebraic };

std::optional<Coords> ParseCoords(std::string_view name);
std::string_view CoordsName(Coords coords);

std::string SquareNotation(int row, int col, Coords coords);
std::string MoveNotation(const MoveRecord& move, Coords coords);
// A move written in either notation of `coords`; Valid = 1. Only the shape is checked
// (rows and columns 1..9), not whether the move is legal.
std::optional<MoveRecord> ParseMoveNotation(std::string_view text, Coords coords);

}  // namespace velmoran
