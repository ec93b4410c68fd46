#include "tools/engine/tool_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/real/disk_files.h"

namespace velmoran {
namespace {

// What stands at a path that is not a regular file, or "" when it is one.
std::string NotAFile(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return "";
  if (S_ISDIR(st.st_mode)) return "is a directory";
  return "is not a regular file";
}

// A new file beside `path` that no other write uses: .NAME.new.PID.COUNT.
int CreateBeside(const std::string& path, std::string& temp) {
  static unsigned count = 0;
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = dir + "." + name + ".new." + std::to_string(getpid()) + "." + std::to_string(count++);
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

std::optional<std::string> ReadToolFile(const std::string& path, std::string& error) {
  // O_NONBLOCK so that a pipe cannot make the open wait for a writer.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    struct stat st {};
    error = stat(path.c_str(), &st) == 0 && !NotAFile(st).empty() ? NotAFile(st)
                                                                  : "cannot be opened for reading";
    return std::nullopt;
  }
  struct stat st {};
  error = fstat(fd, &st) != 0 ? "cannot be read" : NotAFile(st);
  if (!error.empty()) {
    close(fd);
    return std::nullopt;
  }
  std::string bytes;
  char chunk[65536];
  while (bytes.size() <= MAX_TOOL_FILE_BYTES) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      error = "cannot be read";
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<size_t>(n));
  }
  close(fd);
  if (bytes.size() > MAX_TOOL_FILE_BYTES) {
    error = "larger than 1 MiB, longer than any saved game or game record";
    return std::nullopt;
  }
  return bytes;
}

bool WriteToolFile(const std::string& path, std::string_view bytes, std::string& error) {
  // The rename would put a file in the place of a pipe or a device; a directory stays.
  if (struct stat st{}; stat(path.c_str(), &st) == 0 && !NotAFile(st).empty()) {
    error = NotAFile(st);
    return false;
  }
  std::string temp;
  const int fd = CreateBeside(path, temp);
  if (fd < 0) {
    error = "cannot be written (" + std::string(std::strerror(errno)) + ")";
    return false;
  }
  bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
  const int write_errno = errno;
  ok = close(fd) == 0 && ok;
  if (!ok) {
    unlink(temp.c_str());
    error = "cannot be written (" + std::string(std::strerror(write_errno)) + ")";
    return false;
  }
  if (rename(temp.c_str(), path.c_str()) != 0) {
    error = "cannot be written (" + std::string(std::strerror(errno)) + ")";
    unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace velmoran
