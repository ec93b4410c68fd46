#pragma once
// The command labels and status fields of rows 23 to 25, and the one-second clock.
namespace velmoran {

// Clears the screen in the normal colours and the border colour, then draws every label
// and field of the bottom rows, the tallies included.
void DrawFrame();

void ShowSoundLabel();
void ShowPlayerTypes();
void ShowMinThinkTime();
// Brings Level into 1..MaxLevel, then shows it.
void ShowLevel();
void ShowWhiteSample();
void ShowBlackSample();
// The time of day; while a game runs, also one more second on the game clocks.
void ShowTimeOfDay();
// While paused the game, side and move clocks stand still (the time of day goes on).
void PauseGameClocks(bool paused);
void ShowGameTime();
void ShowClocks();

// The clock event: ShowTimeOfDay with the cursor and colours kept.
void ClockTick();

}  // namespace velmoran
