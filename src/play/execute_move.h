#pragma once
namespace velmoran {

// Plays ChosenMove in the game: announces it, makes it on level 1, draws it, sounds it,
// copies level 1 into GameBoard and records the position.
void ExecuteChosenMove();
// Level 1 into GameBoard: the squares in use and the whole header row.
void CopyLevelOneToGame();

}  // namespace velmoran
