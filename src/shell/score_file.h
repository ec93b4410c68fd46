#pragma once
// The tallies of ties, WHITE wins and BLACK wins, on row 24 and in "VELMORAN.SCR".
namespace velmoran {

// Reads the three counts; counts the file does not hold keep their values.
void LoadScores();
// Replaces the file with the three counts.
void SaveScores();
// The tally line on row 24.
void ShowTallies();
// Adds a finished game's result (Winner below 0 counts as a tie) and shows the tallies.
// A count stays at 32767 rather than wrapping.
void CountResult();

}  // namespace velmoran
