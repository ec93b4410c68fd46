#pragma once
// The settings file "VELMORAN.SET": player types, minimum thinking time, level, colours.
namespace velmoran {

// The least thinking time a computer's move takes, in seconds: the file's value and the
// keys that change it keep within these.
inline constexpr float MIN_THINK_LOW = 0.1f;
inline constexpr float MIN_THINK_HIGH = 9.9f;

// The defaults, then whatever the file holds, every value brought into its range.
void LoadSettings();
// Replaces the file with the current settings.
void SaveSettings();

}  // namespace velmoran
