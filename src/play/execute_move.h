#pragma once
namespace velmoran {

// Plays ChosenMove in the game: announces it, makes it on level 1, draws it, sounds it,
// copies level 1 into GameBoard and records the position.
void ExecuteChosenMove();
// The same move on the board and the record only: nothing drawn, sounded, drawn at random
// or waited for.
void ApplyChosenMove();
// Level 1 into GameBoard: the squares in use and the whole header row.
void CopyLevelOneToGame();

}  // namespace velmoran
