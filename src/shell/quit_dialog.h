#pragma once
// The small "QUIT?" window in the middle of the screen.
namespace velmoran {

// Asks whether to quit. Yes (Y, Q or Esc) sets QuitRequested and, when no game is running,
// goes straight to the exit sequence. Ctrl+D answers no and steps SearchDisplayMode.
// The covered cells are written back exactly.
void RunQuitDialog();

}  // namespace velmoran
