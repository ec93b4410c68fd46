#pragma once
// What the search shows while it runs, the keys it takes, and the announcement of a move.
#include <string>

namespace velmoran {

// "3,5->3,8" in the player's view.
std::string MoveText(int from_row, int from_col, int to_row, int to_col);
// The move in ChosenMove and its value on the mover's message line.
void AnnounceMove();
// Polls the keyboard during the search (Esc, "!") and turns a quit request into reason 3.
void PollSearchKeys();

}  // namespace velmoran
