#pragma once
// The plain-text number layout shared by the settings, score and saved-game files.
//
// Writing: a number is a minus sign or a blank, its digits and a blank. Items followed by
// "," are padded to the next 14-character column; items followed by ";" come directly.
// Lines end in CR LF. Reading: the text splits into numbers at blanks, commas and line
// ends, taken in order across lines.
#include <cstdint>
#include <string>
#include <string_view>

namespace velmoran {

// " 12 ", "-1 ", " 0 ".
std::string DataInteger(long value);
// At most 7 significant digits, no leading zero before the point: " .1 ", " 2.5 ", " 1 ".
std::string DataSingle(float value);
// The same with at most 16 significant digits.
std::string DataDouble(double value);

enum class Separator { Comma, Semicolon };

// Builds a file of record lines.
struct DataWriter {
  std::string text;

  // Appends one formatted item; `then` is the separator that follows it on the line.
  void Item(std::string_view item, Separator then);
  // Ends the line with CR LF (the last item of a line is never padded).
  void EndLine();

  void Int(long value, Separator then = Separator::Comma) { Item(DataInteger(value), then); }
  void Single(float value, Separator then = Separator::Comma) { Item(DataSingle(value), then); }
  void Double(double value, Separator then = Separator::Comma) { Item(DataDouble(value), then); }

 private:
  size_t line_start_ = 0;
  Separator pending_ = Separator::Semicolon;
  bool line_has_items_ = false;
};

// Takes numbers out of a file's text in order. The first failure sticks: every later
// read fails too and leaves its variable alone; `problem` says what was wrong.
struct DataReader {
  explicit DataReader(std::string_view text) : text_(text) {}

  bool Int16(int16_t& value);
  bool Single(float& value);
  bool Double(double& value);

  bool failed() const { return !problem.empty(); }
  // The line of the text (from 1) of the last number taken, or where reading stopped.
  int line() const { return line_; }
  std::string problem;

 private:
  // The next number as a double; false at the end or on a word that is not a number.
  bool Next(double& value);
  bool Fail(const std::string& what);

  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
  int next_line_ = 1;  // line of the character at pos_
};

}  // namespace velmoran
