#pragma once
// Reading the arguments of velmoran-engine's commands, and the one way they fail: one
// line on stderr and exit status 2.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "rules/algebraic_notation.h"

namespace velmoran {

// Prints "velmoran-engine: what" (bytes a terminal would act on shown as '?'); returns 2.
int Fail(const std::string& what);

std::optional<long long> WholeNumber(std::string_view text, long long low, long long high);

// The arguments of one command: options that stand alone, options with a value, and
// the rest in order. An argument "-" alone or not starting with "-" is positional.
struct CommandArgs {
  std::set<std::string> flags;
  std::map<std::string, std::string> values;
  std::vector<std::string> positional;
  std::string error;  // the first thing wrong, empty when all is well

  bool Has(const std::string& flag) const { return flags.count(flag) > 0; }
  // The option's whole-number value in low..high, `fallback` when absent; sets error.
  long long Number(const std::string& option, long long low, long long high, long long fallback);
  // --coords board|algebraic; sets error.
  Coords CoordsOption(Coords fallback);
  // --king-assists on|off when given; sets error.
  std::optional<bool> KingAssistsOption();
};
CommandArgs ReadCommandArgs(const std::vector<std::string>& args,
                            std::initializer_list<std::string_view> flags,
                            std::initializer_list<std::string_view> valued);

// The position a command works on: FILE (a saved game or a game record) or --initial.
// Sets up the game-state record; --king-assists, when given, replaces the rule option.
// Returns an error text, empty on success.
std::string SetUpPosition(CommandArgs& args, const std::string& command);

}  // namespace velmoran
