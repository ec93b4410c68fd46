#pragma once
namespace velmoran {

// Plays ChosenMove in the game: announces it, makes it on ply 1 of BoardStack, draws it, sounds it,
// copies ply 1 into GameBoard and records the position.
void ExecuteChosenMove();
// The same move on the board and the record only: nothing drawn, sounded, drawn at random
// or waited for.
void ApplyChosenMove();
// Ply 1 into GameBoard: the squares in use and the whole header row.
void CopyPlyOneToGame();

}  // namespace velmoran
