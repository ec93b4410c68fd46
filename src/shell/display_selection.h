#pragma once
// Colour or monochrome, and sound, from the command-line letters (CGAS).
#include <string>
#include <string_view>

namespace velmoran {

// The text after the program name, blanks trimmed and letters upper-cased.
std::string NormaliseCommandLine(std::string_view text);
// Whether the option letter occurs anywhere in the (normalised) command line.
bool HasOption(std::string_view command_line, char letter);
// ColourMode (colour unless M, C winning over M), SoundOn (off with S), screen output.
void SelectDisplay(std::string_view command_line);

}  // namespace velmoran
