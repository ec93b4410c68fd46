#pragma once
// Key texts as the keyboard delivers them: empty when no key waits, one character for an
// ordinary key, a zero character and the PC scan code for an extended key.
#include <cstddef>
#include <string>
#include <string_view>

namespace velmoran {

inline std::string ExtendedKey(int scan_code) {
  return std::string{'\0', static_cast<char>(scan_code)};
}
inline bool IsExtendedKey(std::string_view key) {
  return key.size() == 2 && key[0] == '\0';
}

inline constexpr int SCAN_F1 = 59;  // F1..F10 are 59..68
inline constexpr int SCAN_F11 = 133;
inline constexpr int SCAN_F12 = 134;
inline constexpr int SCAN_HOME = 71;
inline constexpr int SCAN_UP = 72;
inline constexpr int SCAN_PGUP = 73;
inline constexpr int SCAN_LEFT = 75;
inline constexpr int SCAN_RIGHT = 77;
inline constexpr int SCAN_END = 79;
inline constexpr int SCAN_DOWN = 80;
inline constexpr int SCAN_PGDN = 81;
inline constexpr int SCAN_INSERT = 82;
inline constexpr int SCAN_DELETE = 83;
inline constexpr int SCAN_KEYPAD_CENTRE = 76;  // the keypad's 5 without Num Lock
inline constexpr int SCAN_BACK_TAB = 15;

inline std::string FunctionKey(int n) {
  return ExtendedKey(SCAN_F1 + n - 1);
}  // n = 1..10

// A PC keyboard buffer held 15 keys and beeped at the 16th; endless input (a pipe, a
// stuck key) must not fill the memory either.
inline constexpr std::size_t KEY_BUFFER_KEYS = 16;

inline constexpr char KEY_ESC = 27;
inline constexpr char KEY_BS = 8;  // Backspace
inline constexpr char KEY_CTRL_D = 4;

// The keys that run a command wherever the program is, numbered as they are bound: F1..F10,
// then cursor up, left, right and down.
enum class CommandKey { F1 = 1, F2, F3, F4, F5, F6, F7, F8, F9, F10, Up, Left, Right, Down };
inline constexpr int COMMAND_KEYS = static_cast<int>(CommandKey::Down);

constexpr int KeyNumber(CommandKey key) {
  return static_cast<int>(key);
}
// The command key of a number 1..COMMAND_KEYS.
constexpr CommandKey CommandKeyOf(int number) {
  return static_cast<CommandKey>(number);
}

}  // namespace velmoran
