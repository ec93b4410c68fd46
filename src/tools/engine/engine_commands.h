#pragma once
// The commands of velmoran-engine. Each returns the exit status: 0, or 2 after one error
// line on stderr.
#include <string>
#include <vector>

namespace velmoran {

// Loads a position file in the saved-game layout into the game-state record.
bool LoadPositionFile(const std::string& path, std::string& error);

int RunMovesCommand(const std::vector<std::string>& args);
int RunSearchCommand(const std::vector<std::string>& args);
int RunBenchCommand(const std::vector<std::string>& args);

}  // namespace velmoran
