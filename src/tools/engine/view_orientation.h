#pragma once
// Which way up the tool draws a position and counts the rows of screen coordinates: as
// the player saw the game when a record's WhiteHomeRow tag, or the moves saved beside a
// saved game, tell the home row that was chosen; as --home-row asks; otherwise with
// WHITE's home row at the bottom, as board diagrams are drawn. Kept in WhiteHomeAtBottom
// of the game-state record, as the game keeps it.
#include <optional>
#include <string>

#include "rules/algebraic_notation.h"
#include "rules/game_record.h"

namespace velmoran {

enum class HomeRowFrom { Default, Record, SavedMoves, Option };

void SetViewOrientation(bool white_home_at_bottom, HomeRowFrom from);
// The default, when nothing tells the home row.
void ResetViewOrientation();
// "bottom" or "top" in the record's WhiteHomeRow tag.
std::optional<bool> HomeRowOfRecord(const GameRecord& record);
// The record's home row when it tells one, else the default.
void OrientAsRecorded(const GameRecord& record);

// The home row when something told it (true: WHITE's at the bottom), else nothing.
std::optional<bool> ToldHomeRow();
// The rows of screen coordinates as the tool counts them now: the board's, this way up.
ScreenRows ViewScreenRows();

// "WHITE's home row (row 1) at the bottom, as the player saw it (the record's
// WhiteHomeRow)", ...
std::string OrientationLine();

}  // namespace velmoran
