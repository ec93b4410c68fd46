#pragma once
// Taking moves back (U at "YOUR MOVE? "). The game's state is noted at every person's
// move prompt; a take-back puts back the last one noted before the last move played: the
// board, the history, the round and move numbers, the draw countdown, the random source,
// the clocks and the move log, as they stood. Against the computer that takes back the
// person's move and the reply; between two persons one move. Played again, the same move
// gets the same reply.
namespace velmoran {

// Notes the state at the prompt of SideToMove (once a turn: a turn's prompt written anew
// keeps what was noted first).
void NotePromptState();
// Forgets every state noted: a new game, or a resumed one, starts with none.
void ForgetPromptStates();
// Whether a take-back can be made now: an earlier prompt was noted, the game is running,
// and a draw countdown is not at its last rounds.
bool TakeBackPossible();
// Puts back the state of the latest earlier prompt and draws the board, the last move, the
// message lines, the side panel and the side scores as they were; false when there is none.
bool TakeBack();
// True once after a take-back: the turn starts again at the restored prompt.
bool TakenBack();

}  // namespace velmoran
