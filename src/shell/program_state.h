#pragma once
namespace velmoran {

// Everything the program keeps between two calls, as a freshly started program has it:
// the game-state record, the random source, the fast board, the search's variables, the
// mouse values and the saved text state. Every test fixture starts from here.
void ResetProgramState();

}  // namespace velmoran
