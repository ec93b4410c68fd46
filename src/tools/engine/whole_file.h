#pragma once
// Files the tool writes, each replaced whole: the new text goes to a file beside the old
// one, reaches the disk, and is renamed over it, so that a failed or killed write leaves
// the old file as it was.
#include <string>
#include <string_view>

namespace velmoran {

bool WriteWholeFile(const std::string& path, std::string_view text);

}  // namespace velmoran
