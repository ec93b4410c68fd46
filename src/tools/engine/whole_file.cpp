/*
 * Writes a text to a temporary file named after the target and the process, then puts it in the
 * target's place. Each step needs the ones before it, except close, which runs regardless; any
 * failure after the open removes the temporary.
 */
#include "tools/engine/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace velmoran {

bool WriteWholeFile(const std::string& path, std::string_view text) {
  const std::string temp = path + ".new." + std::to_string(getpid());
  // O_EXCL makes an existing temporary a failure instead of overwriting it.
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return false;
  bool ok = true;
  while (ok && !text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) text.remove_prefix(static_cast<size_t>(n));
  }
  ok = ok && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

}  // namespace velmoran
