#pragma once
// Text files in the current directory.
#include <optional>
#include <string>
#include <string_view>

namespace velmoran::sys {

// Data files are small; anything past this is not read.
inline constexpr size_t MAX_DATA_FILE_BYTES = 1 << 20;

std::optional<std::string> ReadFile(const std::string& name,
                                    size_t max_bytes = MAX_DATA_FILE_BYTES);
// Replaces the file whole, or leaves the old one; false when the write failed.
bool WriteFile(const std::string& name, std::string_view bytes);
bool DeleteFile(const std::string& name);
bool FileExists(const std::string& name);
std::optional<std::string> ReadInstalledFile(const std::string& name,
                                             size_t max_bytes = MAX_DATA_FILE_BYTES);

}  // namespace velmoran::sys
