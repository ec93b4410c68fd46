#pragma once
// Whether the last move's squares are marked on the board: the player's choice, kept in
// "VELMORAN.MRK" (a file of its own, one number: -1 on, 0 off), so that the settings
// file keeps its layout.
namespace velmoran {

inline constexpr const char* MARKS_FILE = "VELMORAN.MRK";

// LastMoveMarks from the file; off when there is none or it says anything else.
void LoadMoveMarksSetting();
// Turns the marks on or off, shows the board so, and writes the file.
void ToggleMoveMarks();

}  // namespace velmoran
