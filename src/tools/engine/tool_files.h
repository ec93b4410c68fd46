#pragma once
// The files velmoran-engine reads and writes on a user's word (position files, game
// records, protocol saves): regular files only, so that a pipe or a device never makes
// it wait, read without end or write into something that is not a file; each read
// capped at one size; each write made aside and renamed into place, as the game writes
// its own files, so that a failed write leaves the old file whole.
#include <optional>
#include <string>
#include <string_view>

namespace velmoran {

// Saved games are about a kilobyte, the records of the longest games some hundreds.
inline constexpr size_t MAX_TOOL_FILE_BYTES = 1024 * 1024;

// The whole file, or nothing and `error` ("is a directory", "is not a regular file",
// "larger than 1 MiB, longer than any saved game or game record", ...).
std::optional<std::string> ReadToolFile(const std::string& path, std::string& error);

// Replaces the file at `path` with `bytes`, or leaves it as it was; false with `error`
// when the file could not be written (a full disk, a size limit, a directory or a pipe
// in its place).
bool WriteToolFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace velmoran
