#pragma once
// The settings file "VELMORAN.SET": player types, minimum thinking time, level, colours.
namespace velmoran {

// The defaults, then whatever the file holds, every value brought into its range.
void LoadSettings();
// Replaces the file with the current settings.
void SaveSettings();

}  // namespace velmoran
