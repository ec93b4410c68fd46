#pragma once
// The commands of velmoran-engine. Each returns the exit status: 0, or 2 after one error
// line on stderr.
#include <string>
#include <vector>

#include "tools/engine/record_choice.h"

namespace velmoran {

// Loads a position file into the game-state record: a saved game, or game `choice.game`
// of a file of records after `choice.move` of its moves; the file's text, already read,
// for LoadPositionText.
bool LoadPositionFile(const std::string& path, std::string& error, const RecordChoice& choice = {});
bool LoadPositionText(const std::string& text, std::string& error, const RecordChoice& choice = {});

int RunMovesCommand(const std::vector<std::string>& args);
int RunSearchCommand(const std::vector<std::string>& args);
int RunBenchCommand(const std::vector<std::string>& args);

}  // namespace velmoran
