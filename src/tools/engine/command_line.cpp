/*
 * Splits a command's arguments into flags, values and positionals, then checks the values on
 * demand and sets up the position they name. ReadCommandArgs sorts the arguments by shape; the
 * option methods judge the text and note a problem in the shared error field, which keeps the
 * first one. A caller therefore reads its options first and tests error before it acts on the
 * results.
 */
#include "tools/engine/command_line.h"

#include <iostream>

#include "core/game_state.h"
#include "play/game_position.h"
#include "tools/engine/engine_commands.h"
#include "tools/engine/game_session.h"
#include "tools/engine/view_orientation.h"

namespace velmoran {

int Fail(const std::string& what) {
  std::string line = "velmoran-engine: " + what;
  // The cast matters where char is signed: bytes from 128 up, as in UTF-8 names, would otherwise
  // be negative and turn into '?'.
  for (char& ch : line)
    if (static_cast<unsigned char>(ch) < 32 || ch == 127) ch = '?';
  std::cerr << line << '\n';
  return 2;
}

std::optional<long long> WholeNumber(std::string_view text, long long low, long long high) {
  // At most 18 characters keeps the value below 10^18, which long long holds, so the loop needs no
  // overflow test.
  if (text.empty() || text.size() > 18) return std::nullopt;
  long long value = 0;
  size_t at = 0;
  const bool negative = text[0] == '-';
  if (negative) at = 1;
  // A lone "-" has no digits.
  if (at == text.size()) return std::nullopt;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return std::nullopt;
    value = value * 10 + (text[at] - '0');
  }
  if (negative) value = -value;
  if (value < low || value > high) return std::nullopt;
  return value;
}

// The fallback is not checked against low and high, so a caller can pass a value outside them to
// recognise an absent option. A bad value also gives the fallback, and only error tells the two
// apart.
long long CommandArgs::Number(const std::string& option, long long low, long long high,
                              long long fallback) {
  const auto it = values.find(option);
  if (it == values.end()) return fallback;
  const auto n = WholeNumber(it->second, low, high);
  if (!n) {
    if (error.empty())
      error = option + " must be a whole number from " + std::to_string(low) + " to " +
              std::to_string(high) + ", not \"" + it->second + "\"";
    return fallback;
  }
  return *n;
}

Coords CommandArgs::CoordsOption(Coords fallback) {
  const auto it = values.find("--coords");
  if (it == values.end()) return fallback;
  const auto coords = ParseCoords(it->second);
  if (!coords && it->second == "board") {
    if (error.empty())
      error =
          "--coords board is now --coords screen: the digits the game shows beside its "
          "board, which depend on the home row (--home-row)";
    return fallback;
  }
  if (!coords) {
    if (error.empty()) error = "--coords must be screen or algebraic, not \"" + it->second + "\"";
    return fallback;
  }
  return *coords;
}

// Nothing is returned both for an absent option and for a bad one; error tells them apart.
std::optional<bool> CommandArgs::KingAssistsOption() {
  const auto it = values.find("--king-assists");
  if (it == values.end()) return std::nullopt;
  if (it->second == "on") return true;
  if (it->second == "off") return false;
  if (error.empty()) error = "--king-assists must be on or off, not \"" + it->second + "\"";
  return std::nullopt;
}

namespace {

// What an option's value may be, for the message when the value is missing.
std::string ValueHint(std::string_view option) {
  if (option == "--king-assists") return "on or off";
  if (option == "--coords") return "screen or algebraic";
  if (option == "--home-row") return "top or bottom";
  if (option == "--game") return "the number of a game of the file of records, from 1";
  if (option == "--move") return "how many of the game's moves to play, from 0";
  return "a value";
}

}  // namespace

CommandArgs ReadCommandArgs(const std::vector<std::string>& args,
                            std::initializer_list<std::string_view> flags,
                            std::initializer_list<std::string_view> valued) {
  CommandArgs out;
  auto listed = [](std::initializer_list<std::string_view> names, const std::string& a) {
    for (std::string_view n : names)
      if (n == a) return true;
    return false;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (listed(flags, a)) {
      out.flags.insert(a);
    } else if (listed(valued, a)) {
      if (i + 1 >= args.size()) {
        if (out.error.empty()) out.error = a + " needs " + ValueHint(a);
        break;
      }
      // The next argument is taken whatever it looks like, so "--coords --json" makes "--json" the
      // value. When an option is repeated, the last value stays.
      out.values[a] = args[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      // Reading goes on after an unknown option, so positional still receives the file name that
      // RunMovesCommand puts in its error line.
      if (out.error.empty()) out.error = "unknown option \"" + a + "\"";
    } else {
      out.positional.push_back(a);
    }
  }
  return out;
}

std::optional<bool> CommandArgs::HomeRowOption() {
  const auto it = values.find("--home-row");
  if (it == values.end()) return std::nullopt;
  if (it->second == "bottom") return true;
  if (it->second == "top") return false;
  if (error.empty()) error = "--home-row must be top or bottom, not \"" + it->second + "\"";
  return std::nullopt;
}

RecordChoice CommandArgs::RecordChoiceOption() {
  RecordChoice choice;
  // The fallbacks 0 and -1 lie just below the allowed ranges and so mean "not given"; --move 0 is
  // a valid choice, which is why it needs the -1.
  choice.game = static_cast<int>(Number("--game", 1, 1'000'000, 0));
  choice.move = static_cast<int>(Number("--move", 0, 1'000'000, -1));
  return choice;
}

// The options are read and their combinations checked before ResetGameState, so a mistake in the
// arguments leaves the game state alone. A file that fails to load is found only after the reset.
std::string SetUpPosition(CommandArgs& args, const std::string& command) {
  const std::optional<bool> assists = args.KingAssistsOption();
  const std::optional<bool> home_at_bottom = args.HomeRowOption();
  const RecordChoice choice = args.RecordChoiceOption();
  if (!args.error.empty()) return args.error;
  const bool initial = args.Has("--initial");
  if (initial && !args.positional.empty())
    return "give either a position file or --initial, not both";
  if (!initial && args.positional.empty()) return command + " needs a position file or --initial";
  if (args.positional.size() > 1)
    return "more than one position file (\"" + args.positional[1] + "\")";
  if (initial && (choice.game != 0 || choice.move >= 0))
    return "--game and --move choose a game of a file of records, not the initial position";
  ResetGameState();
  if (initial) {
    StartNewGame(false);
    ResetViewOrientation();
  } else {
    std::string error;
    if (!LoadPositionFile(args.positional.front(), error, choice))
      return args.positional.front() + ": " + error;
  }
  // Applied after the position is in place, so the options override what it brought; with neither
  // given, its own settings stay.
  if (assists) Game.KingAssists = AsFlag(*assists);
  if (home_at_bottom) SetViewOrientation(*home_at_bottom, HomeRowFrom::Option);
  LoadGamePosition();
  return "";
}

}  // namespace velmoran
