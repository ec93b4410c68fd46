#include "display/number_fields.h"

#include <cmath>
#include <cstdio>

namespace velmoran {
namespace {

// Halves to even, as the old machine's number output rounds.
long RoundEven(double value) { return std::lrint(value); }

std::string Fit(std::string digits, int width) {
  if (static_cast<int>(digits.size()) > width) return "%" + digits;
  return std::string(width - digits.size(), ' ') + digits;
}

}  // namespace

std::string NumberField(double value, int width) {
  return Fit(std::to_string(RoundEven(value)), width);
}

std::string OneDecimalField(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return Fit(text, 3);
}

std::string SpacedNumber(double value) {
  const long n = std::lrint(value);
  return n < 0 ? std::to_string(n) : " " + std::to_string(n);
}

}  // namespace velmoran
