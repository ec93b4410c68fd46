#pragma once
// A short line of screen text built in place: the search monitor writes while the search
// runs, where nothing may allocate.
#include <cstdlib>
#include <string_view>

namespace velmoran {

class MonitorText {
 public:
  static constexpr int CAPACITY = 96;

  MonitorText& Add(std::string_view text) {
    for (char c : text) AddChar(c);
    return *this;
  }
  MonitorText& AddChar(char c) {
    if (size_ < CAPACITY) text_[size_++] = c;
    return *this;
  }
  // The number without blanks, a minus sign first when negative.
  MonitorText& AddNumber(long value) {
    char digits[24];
    const int n = Digits(value, digits);
    for (int i = 0; i < n; ++i) AddChar(digits[i]);
    return *this;
  }
  // A right-aligned field of `width` places with the minus sign inside it; a number too
  // wide for its field is written in full after a "%".
  MonitorText& AddField(long value, int width) {
    char digits[24];
    const int n = Digits(value, digits);
    if (n > width) {
      AddChar('%');
    } else {
      for (int i = n; i < width; ++i) AddChar(' ');
    }
    for (int i = 0; i < n; ++i) AddChar(digits[i]);
    return *this;
  }
  void Cut(int length) {
    if (length >= 0 && length < size_) size_ = length;
  }
  int Size() const { return size_; }
  std::string_view View() const { return {text_, static_cast<size_t>(size_)}; }

 private:
  static int Digits(long value, char* out) {
    unsigned long magnitude =
        value < 0 ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    char reversed[24];
    int n = 0;
    do {
      reversed[n++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    int size = 0;
    if (value < 0) out[size++] = '-';
    while (n > 0) out[size++] = reversed[--n];
    return size;
  }

  char text_[CAPACITY];
  int size_ = 0;
};

}  // namespace velmoran
