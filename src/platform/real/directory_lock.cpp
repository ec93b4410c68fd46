#include "platform/real/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>

namespace velmoran {
namespace {

enum class Part { Taken, Held, Unavailable };

void CloseIfOpen(int fd) {
  if (fd >= 0) close(fd);
}

// The directory open for reading, flocked: fd, or -1 with the reason in `part`.
int FlockDirectory(Part& part) {
  const int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    part = Part::Unavailable;
    return -1;
  }
  int result = 0;
  do {
    result = flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    part = errno == EWOULDBLOCK ? Part::Held : Part::Unavailable;
    close(fd);
    return -1;
  }
  part = Part::Taken;
  return fd;
}

// A socket bound to a name in the abstract space (a name that is no file, released with
// the last descriptor of the socket) made of the directory's device and inode.
int BindDirectoryName(Part& part) {
  part = Part::Unavailable;
  struct stat st {};
  if (stat(".", &st) != 0) return -1;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  char* name = address.sun_path + 1;  // sun_path[0] stays 0: the abstract space
  const int length = std::snprintf(
      name, sizeof address.sun_path - 1, "velmoran-game-directory:%llx:%llx",
      static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino));
  if (length <= 0) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0) {
    if (errno == EADDRINUSE) part = Part::Held;
    close(fd);
    return -1;
  }
  part = Part::Taken;
  return fd;
}

}  // namespace

DirectoryLock::Outcome DirectoryLock::Take(std::optional<DirectoryLock>& lock) {
  Part by_name = Part::Unavailable;
  const int name_fd = BindDirectoryName(by_name);
  Part by_flock = Part::Unavailable;
  const int directory_fd = by_name == Part::Held ? -1 : FlockDirectory(by_flock);
  if (by_name == Part::Held || by_flock == Part::Held) {
    CloseIfOpen(name_fd);
    CloseIfOpen(directory_fd);
    return Outcome::HeldByAnother;
  }
  if (name_fd < 0 && directory_fd < 0) return Outcome::NotSupported;
  lock.emplace(DirectoryLock(directory_fd, name_fd));
  return Outcome::Taken;
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept
    : directory_fd_(other.directory_fd_), name_fd_(other.name_fd_) {
  other.directory_fd_ = -1;
  other.name_fd_ = -1;
}

DirectoryLock::~DirectoryLock() {
  CloseIfOpen(directory_fd_);
  CloseIfOpen(name_fd_);
}

}  // namespace velmoran
