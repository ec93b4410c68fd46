#pragma once
// The colours the screen is drawn in: the sides' colours and the background of the
// settings, and the display's own colour numbers (plain white for most of them on a
// monochrome display).
namespace velmoran {

struct Palette {
  bool colour_mode = true;
  int white_side = 3;
  int black_side = 4;
  int background = 1;
  int border = 1;
  int normal = 7;
  int bright_offset = 8;
  int echo = 14;
  int coordinate = 8;
  int black = 0;
  int blue = 1;
  int green = 2;
  int cyan = 3;
  int red = 4;
  // A monochrome display may draw WHITE's men in a picture of their own, white on black,
  // for screens where the small squares of the two sides look alike.
  bool alt_mono_pieces = false;
};

}  // namespace velmoran
