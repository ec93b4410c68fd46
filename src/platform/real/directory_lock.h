#pragma once
// One game per directory: an advisory lock on the current directory itself, held for as
// long as the program runs. No file is made for it, and the system lets go of it when
// the process ends in any way, a crash included.
#include <optional>

namespace velmoran {

class DirectoryLock {
 public:
  enum class Outcome { Taken, HeldByAnother, NotSupported };
  // Takes the lock on the current directory. HeldByAnother when another program holds
  // it; NotSupported when the file system cannot lock (the game then runs unguarded).
  static Outcome Take(std::optional<DirectoryLock>& lock);
  ~DirectoryLock();
  DirectoryLock(DirectoryLock&& other) noexcept;
  DirectoryLock& operator=(DirectoryLock&&) = delete;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

 private:
  explicit DirectoryLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace velmoran
