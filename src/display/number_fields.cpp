#include "display/number_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velmoran {
namespace {

// Halves to even, as the old machine's number output rounds. Values no game produces (a
// hand-edited file's 1E300, a NaN) are held to what a long can hold.
long RoundEven(double value) {
  if (std::isnan(value)) return 0;
  constexpr double LIMIT = 1e18;
  return std::lrint(std::clamp(value, -LIMIT, LIMIT));
}

std::string Fit(std::string digits, int width) {
  if (static_cast<int>(digits.size()) > width) return "%" + digits;
  return std::string(width - digits.size(), ' ') + digits;
}

}  // namespace

std::string NumberField(double value, int width) {
  return Fit(std::to_string(RoundEven(value)), width);
}

std::string ClippedField(double value, int width) {
  double highest = 1;
  for (int i = 0; i < width; ++i) highest *= 10;
  highest -= 1;
  const double lowest = -std::floor(highest / 10);
  return NumberField(std::isnan(value) ? 0 : std::clamp(value, lowest, highest), width);
}

std::string OneDecimalField(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return Fit(text, 3);
}

std::string SpacedNumber(double value) {
  const long n = RoundEven(value);
  return n < 0 ? std::to_string(n) : " " + std::to_string(n);
}

}  // namespace velmoran
