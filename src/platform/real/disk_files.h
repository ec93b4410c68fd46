#pragma once
// Files in the current directory, each replaced whole: a new version is written beside
// the old one (".NAME.new." and a number), flushed to the disk and renamed over it. A
// write that fails removes its new version and leaves the old file.
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices.h"

namespace velmoran {

class DiskFiles : public FileStore {
 public:
  // Directories searched by ReadInstalled, in order.
  DiskFiles();
  explicit DiskFiles(std::vector<std::string> installed_dirs);

  std::optional<std::string> Read(const std::string& name, size_t max_bytes) override;
  bool Write(const std::string& name, std::string_view bytes) override;
  bool Remove(const std::string& name) override;
  bool Exists(const std::string& name) override;
  std::optional<std::string> ReadInstalled(const std::string& name, size_t max_bytes) override;

  const std::vector<std::string>& InstalledDirs() const { return installed_dirs_; }

  // Removes the new versions that a killed run left of files whose names start with
  // `prefix`; the number removed. Only safe while no other program writes them.
  static int ClearStaleTemporaries(std::string_view prefix);

 private:
  std::vector<std::string> installed_dirs_;
};

// Reads a regular file (never a directory, a device or a pipe), at most max_bytes of it.
std::optional<std::string> ReadRegularFile(const std::string& path, size_t max_bytes);

}  // namespace velmoran
