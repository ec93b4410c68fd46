#pragma once
// Code page 437 as the PC text screen shows it: bytes 1..31 are pictures, not controls.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmoran {

char32_t Cp437ToUnicode(uint8_t byte);
std::string Cp437ToUtf8(std::string_view cp437);
// The byte that shows a code point, for the characters a keyboard can type (32..255).
std::optional<uint8_t> Cp437FromUnicode(char32_t cp);
// One code point as UTF-8.
std::string Utf8Of(char32_t cp);

}  // namespace velmoran
