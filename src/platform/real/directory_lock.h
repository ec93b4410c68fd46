#pragma once
// One game per directory: a lock on the current directory itself, held for as long as the
// program runs. No file is made for it, and the system lets go of it when the process
// ends in any way, a crash included.
//
// Two locks are taken, and either held by another game refuses the start: an advisory
// lock (flock) on the directory, which needs the directory open for reading, and a name
// in the system's abstract socket space made of the directory's device and inode, which
// needs no permission on the directory at all (a directory of mode 0333 gets it too).
#include <optional>

namespace velmoran {

class DirectoryLock {
 public:
  enum class Outcome { Taken, HeldByAnother, NotSupported };
  // Takes the lock on the current directory. HeldByAnother when another program holds
  // it; NotSupported when neither way of locking works here (the game then runs
  // unguarded).
  static Outcome Take(std::optional<DirectoryLock>& lock);
  ~DirectoryLock();
  DirectoryLock(DirectoryLock&& other) noexcept;
  DirectoryLock& operator=(DirectoryLock&&) = delete;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

 private:
  DirectoryLock(int directory_fd, int name_fd) : directory_fd_(directory_fd), name_fd_(name_fd) {}
  int directory_fd_ = -1;  // the directory, flocked
  int name_fd_ = -1;       // the socket bound to the directory's name
};

}  // namespace velmoran
