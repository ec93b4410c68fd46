#pragma once
namespace velmoran {

struct SquarePick {
  int row = 0;  // displayed row, 0 when none
  int col = 0;
};

// Reads and plays the move of SideToMove from keys or clicks; moved = false when the entry
// ended without a move (Esc, a switch to CMP, a quit request, a game-ending dialog).
void ReadHumanMove(bool& moved);
// The displayed square under the mouse, or (0, 0).
SquarePick SquareFromMouse();

}  // namespace velmoran
