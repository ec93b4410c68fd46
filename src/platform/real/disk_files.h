#pragma once
// Files in the current directory, each replaced whole: a new version is written beside
// the old one (".NAME.new." and a number), flushed to the disk and renamed over it. A
// write that fails removes its new version and leaves the old file. The files whose last
// write or removal failed are kept in mind for one line at the program's end.
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices.h"

namespace velmoran {

class DiskFiles : public FileStore {
 public:
  // Directories searched by ReadInstalled, in order: by default InstalledDirsFor the
  // program's own directory.
  DiskFiles();
  explicit DiskFiles(std::vector<std::string> installed_dirs);

  std::optional<std::string> Read(const std::string& name, size_t max_bytes) override;
  bool Write(const std::string& name, std::string_view bytes) override;
  bool Remove(const std::string& name) override;
  bool Exists(const std::string& name) override;
  std::optional<std::string> ReadInstalled(const std::string& name, size_t max_bytes) override;

  const std::vector<std::string>& InstalledDirs() const { return installed_dirs_; }

  // One plain line on what could not be written (or removed) the last time it was tried,
  // in which directory and why; empty when every file holds what the program last gave it.
  std::string FailureReport() const;

  // Removes the new versions that a killed run left of files whose names start with
  // `prefix`; the number removed. Only safe while no other program writes them.
  static int ClearStaleTemporaries(std::string_view prefix);

 private:
  struct Failure {
    std::string name;
    bool removing = false;  // a removal that failed, not a write
    int error = 0;          // errno
  };
  void Failed(const std::string& name, bool removing, int error);
  void Succeeded(const std::string& name);

  std::vector<std::string> installed_dirs_;
  std::string directory_;  // the current directory at the start, for the report
  std::vector<Failure> failures_;
};

// Where the game looks for its instructions when the current directory has none, for a
// program in `exe_dir`: beside it, the directory above (the program in a build tree),
// then the installed share/velmoran beside its bin/. Nothing of the machine that built
// the program is compiled in, so an installed tree can move.
std::vector<std::string> InstalledDirsFor(const std::string& exe_dir);

// Reads a regular file (never a directory, a device or a pipe), at most max_bytes of it.
std::optional<std::string> ReadRegularFile(const std::string& path, size_t max_bytes);
// Writes all of `bytes` to `fd`, again after an interruption; false when the system refuses.
bool WriteAll(int fd, std::string_view bytes);

}  // namespace velmoran
