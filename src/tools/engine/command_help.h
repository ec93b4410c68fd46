#pragma once
// What velmoran-engine says about itself: the overview of --help and each command's
// own help.
#include <optional>
#include <string>
#include <string_view>

namespace velmoran {

std::string OverviewHelp();
// The help of one command, or nothing when there is no such command.
std::optional<std::string> CommandHelp(std::string_view command);

}  // namespace velmoran
