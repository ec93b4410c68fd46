#include "shell/data_file_layout.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace velmoran {
namespace {

inline constexpr size_t COLUMN_WIDTH = 14;

// The number with a blank or a minus sign before it and a blank after it.
std::string Framed(std::string digits) {
  if (!digits.empty() && digits.front() == '-') return digits + " ";
  return " " + digits + " ";
}

// A C++ library without floating-point charconv (the web build's) has printf and strtod,
// which say the same in the "C" locale, the only one that program ever runs in.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
char* GeneralDigits(char* first, char* last, double value, int precision) {
  return std::to_chars(first, last, value, std::chars_format::general, precision).ptr;
}
std::from_chars_result ParseReal(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
#else
char* GeneralDigits(char* first, char* last, double value, int precision) {
  const int length = std::snprintf(first, static_cast<size_t>(last - first), "%.*g", precision, value);
  return first + std::clamp(length, 0, static_cast<int>(last - first) - 1);
}
std::from_chars_result ParseReal(const char* first, const char* last, double& value) {
  const std::string text(first, last);
  char* end = nullptr;
  errno = 0;
  const double parsed = std::strtod(text.c_str(), &end);
  const char* ptr = first + (end - text.c_str());
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  if (errno == ERANGE) return {ptr, std::errc::result_out_of_range};
  value = parsed;
  return {ptr, std::errc{}};
}
#endif

// Shortest general form with `precision` significant digits; "0.5" loses its zero.
// to_chars does not depend on the locale, unlike printf.
template <typename Real>
std::string RealDigits(Real value, int precision) {
  // Clocks and times are always finite; anything else is written as 0 so the file reads.
  if (!std::isfinite(value) || value == 0) return "0";
  std::array<char, 64> buffer{};
  std::string text(buffer.data(),
                   GeneralDigits(buffer.data(), buffer.data() + buffer.size(), value, precision));
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (text.starts_with("0.")) text.erase(0, 1);
  if (text.starts_with("-0.")) text.erase(1, 1);
  return text;
}

bool IsSeparator(char c) {
  return c == ' ' || c == ',' || c == '\r' || c == '\n';
}

// Sign, digits with an optional point, an optional exponent (E or D): nothing else.
bool LooksNumeric(std::string_view word) {
  size_t i = 0;
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
  size_t digits = 0;
  while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]))) ++i, ++digits;
  if (i < word.size() && word[i] == '.') {
    ++i;
    while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]))) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < word.size() && (word[i] == 'E' || word[i] == 'e' || word[i] == 'D' || word[i] == 'd')) {
    ++i;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
    size_t exponent_digits = 0;
    while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i]))) {
      ++i, ++exponent_digits;
    }
    if (exponent_digits == 0) return false;
  }
  return i == word.size();
}

// A short, printable quotation of a word from the file for an error text.
std::string Quoted(std::string_view word) {
  std::string shown;
  for (char c : word.substr(0, 20)) {
    shown += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
  }
  if (word.size() > 20) shown += "...";
  return "\"" + shown + "\"";
}

}  // namespace

std::string DataInteger(long value) {
  return Framed(std::to_string(value));
}

std::string DataSingle(float value) {
  return Framed(RealDigits(value, 7));
}

std::string DataDouble(double value) {
  return Framed(RealDigits(value, 16));
}

void DataWriter::Item(std::string_view item, Separator then) {
  if (line_has_items_ && pending_ == Separator::Comma) {
    // Pad to the next column that starts one past a multiple of 14.
    const size_t used = text.size() - line_start_;
    const size_t remainder = used % COLUMN_WIDTH;
    if (remainder != 0) text.append(COLUMN_WIDTH - remainder, ' ');
  }
  text += item;
  pending_ = then;
  line_has_items_ = true;
}

void DataWriter::EndLine() {
  text += "\r\n";
  line_start_ = text.size();
  line_has_items_ = false;
}

bool DataReader::Fail(const std::string& what) {
  if (problem.empty()) problem = what;
  return false;
}

bool DataReader::Next(double& value) {
  if (failed()) return false;
  // Skip separators, counting line ends (CR LF, a lone CR or a lone LF).
  while (pos_ < text_.size() && IsSeparator(text_[pos_])) {
    const char c = text_[pos_++];
    if (c == '\n' || (c == '\r' && (pos_ >= text_.size() || text_[pos_] != '\n'))) ++next_line_;
  }
  line_ = next_line_;
  if (pos_ >= text_.size()) return Fail("the file ends too early");
  const size_t start = pos_;
  while (pos_ < text_.size() && !IsSeparator(text_[pos_])) ++pos_;
  const std::string_view word = text_.substr(start, pos_ - start);
  if (!LooksNumeric(word)) return Fail(Quoted(word) + " is not a number");

  std::string digits(word);
  for (char& c : digits) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  const char* first = digits.data();
  if (*first == '+') ++first;
  const auto result = ParseReal(first, digits.data() + digits.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Tiny magnitudes are zero; huge ones do not fit anything.
    const size_t e = digits.find_first_of("Ee");
    if (e != std::string::npos && digits.find('-', e) != std::string::npos) {
      value = 0;
      return true;
    }
    return Fail(Quoted(word) + " is too large");
  }
  if (result.ec != std::errc{} || result.ptr != digits.data() + digits.size()) {
    return Fail(Quoted(word) + " is not a number");
  }
  return true;
}

bool DataReader::Int16(int16_t& value) {
  double x = 0;
  if (!Next(x)) return false;
  // An integer variable takes the nearest whole number, halves to even.
  const double whole = std::nearbyint(x);
  if (whole < std::numeric_limits<int16_t>::min() || whole > std::numeric_limits<int16_t>::max()) {
    return Fail(RealDigits(x, 16) + " does not fit a 16-bit integer");
  }
  value = static_cast<int16_t>(whole);
  return true;
}

bool DataReader::Single(float& value) {
  double x = 0;
  if (!Next(x)) return false;
  if (std::fabs(x) > std::numeric_limits<float>::max()) {
    return Fail(RealDigits(x, 16) + " does not fit single precision");
  }
  value = static_cast<float>(x);
  return true;
}

bool DataReader::Double(double& value) {
  return Next(value);
}

}  // namespace velmoran
