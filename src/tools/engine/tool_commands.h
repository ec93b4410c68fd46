#pragma once
// The commands of velmoran-engine beyond moves, search and bench. Each returns the exit
// status: 0, 1 when what it checked does not hold, or 2 after one error line on stderr.
#include <string>
#include <vector>

namespace velmoran {

int RunShowCommand(const std::vector<std::string>& args);
int RunPerftCommand(const std::vector<std::string>& args);
int RunReplayCommand(const std::vector<std::string>& args);
int RunMatchCommand(const std::vector<std::string>& args);
int RunProtocolCommand(const std::vector<std::string>& args);

}  // namespace velmoran
