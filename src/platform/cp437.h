#pragma once
// Code page 437 as the PC text screen shows it: bytes 1..31 are pictures, not controls.
#include <cstdint>
#include <string>
#include <string_view>

namespace velmoran {

char32_t Cp437ToUnicode(uint8_t byte);
std::string Cp437ToUtf8(std::string_view cp437);
// One code point as UTF-8.
std::string Utf8Of(char32_t cp);

}  // namespace velmoran
