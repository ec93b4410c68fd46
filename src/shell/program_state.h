#pragma once
namespace velmoran {

// Everything the program keeps between two calls, as a freshly started program has it:
// the game-state record, the random source, the fast board, the search's variables, the
// mouse values, the saved text state and pondering (none running, nothing found, as many
// workers as the cores allow). Every test fixture starts from here.
void ResetProgramState();

}  // namespace velmoran
