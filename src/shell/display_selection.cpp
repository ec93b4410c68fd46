#include "shell/display_selection.h"

#include <cctype>
#include <string>

#include "core/game_state.h"
#include "platform/system.h"

namespace velmoran {

std::string NormaliseCommandLine(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

bool HasOption(std::string_view command_line, char letter) {
  return NormaliseCommandLine(command_line).find(letter) != std::string::npos;
}

void SelectDisplay(std::string_view command_line) {
  // A terminal without any colours stands where a monochrome adapter stood; the letters
  // still decide, C last.
  bool colour = !sys::InstalledDevices().terminal->IsMonochrome();
  if (HasOption(command_line, 'M')) colour = false;
  if (HasOption(command_line, 'C')) colour = true;
  Game.ColourMode = colour;
  sys::Screen().SetColourOutput(colour);
  Game.SoundOn = !HasOption(command_line, 'S');
}

}  // namespace velmoran
