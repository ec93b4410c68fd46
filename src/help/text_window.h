#pragma once
// Rectangles of screen cells kept in a byte string and written back exactly (DISPHELP).
//
// Buffer layout: byte 0 = width - 1, byte 1 = height - 1, then for each row from the top
// and each column from the left the cell's character code and attribute byte.
#include <string>
#include <string_view>

namespace velmoran {

// Keeps rows top..bottom x columns left..right (1-based, inclusive) in `buffer`.
void SaveRect(int top, int left, int bottom, int right, std::string& buffer);
// Writes a kept block back with its top-left cell at (top, left); cells that would fall off
// the screen, or that a short buffer does not hold, are left alone.
void RestoreRect(int top, int left, std::string_view buffer);

// Keeps the rectangle in `buffer`, then fills it with blanks in the given colours.
void OpenTextWindow(int top, int left, int height, int width, int fg, int bg, std::string& buffer);
void CloseTextWindow(int top, int left, std::string_view buffer);

// A full-width bar of blocks with the caption in the middle, in the bar colours of a
// colour or a monochrome display.
void DrawBar(int row, int col, std::string_view caption, bool colour_mode);

}  // namespace velmoran
