#pragma once
// The saved game "VELMORAN.TMP": 27 lines walked in one order for reading and writing.
#include <string>
#include <string_view>

namespace velmoran {

struct SavedGameRead {
  bool ok = false;
  std::string error;  // what is wrong, naming the line: "line 5: not a number"
};

// Reads the layout into the game-state record. Besides a short or malformed file it
// rejects Rows or Cols outside 1..9, HistorySlot outside 0..10 and unknown cell codes.
SavedGameRead ReadSavedGameText(std::string_view text);
// The layout from the game-state record, CR LF line ends.
std::string WriteSavedGameText();

void LoadSavedGame();
void SaveGame();
void DeleteSavedGame();

}  // namespace velmoran
