#pragma once
// The fourteen command keys and the clock event.
namespace velmoran {

// Binds F1..F10, the cursor keys and the one-second clock event; all stay disabled.
void InstallCommandKeys();

// The handlers, in key order.
void QuitCommand();
void SoundCommand();
void SwitchWhitePlayer();
void SwitchBlackPlayer();
void HelpCommand();
void NextWhiteColourCommand();
void LevelDown();
void LevelUp();
void NextBlackColourCommand();
void NextBorderColour();
void MoreThinkTime();
void LessThinkTime();

// The next free colour of a side (2..7, skipping the other side's), moving the tie
// colour off both; then the side's sample.
void NextWhiteColour();
void NextBlackColour();

}  // namespace velmoran
