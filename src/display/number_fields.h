#pragma once
// Numbers as the screen shows them.
#include <string>

namespace velmoran {

// A right-aligned field of `width` places with the minus sign inside; a number too wide
// for its field is written in full after a "%". The value is rounded to a whole number.
std::string NumberField(double value, int width);
// The same field for a value that may lie past what it can show (a time read from a
// hand-edited file): held to the largest, or the most negative, number that fits.
std::string ClippedField(double value, int width);
// "#.#": one place before and one after the point.
std::string OneDecimalField(double value);
// Decimal with one leading blank, or a minus sign for a negative number: " 17", "-3".
std::string SpacedNumber(double value);

}  // namespace velmoran
