#pragma once
// The commands of velmoran-engine. Each returns the exit status: 0, or 2 after one error
// line on stderr.
#include <string>
#include <vector>

namespace velmoran {

// Loads a position file (a saved game, or a game record played to its end) into the
// game-state record; the file's text, already read, for LoadPositionText.
bool LoadPositionFile(const std::string& path, std::string& error);
bool LoadPositionText(const std::string& text, std::string& error);

int RunMovesCommand(const std::vector<std::string>& args);
int RunSearchCommand(const std::vector<std::string>& args);
int RunBenchCommand(const std::vector<std::string>& args);

}  // namespace velmoran
