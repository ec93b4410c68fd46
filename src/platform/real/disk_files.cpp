#include "platform/real/disk_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>

namespace velmoran {
namespace {

std::string DirectoryOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  return std::string(path.substr(0, slash == 0 ? 1 : slash));
}

std::string ExecutableDirectory() {
  char buffer[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "";
  return DirectoryOf(std::string_view(buffer, static_cast<size_t>(n)));
}

}  // namespace

std::vector<std::string> InstalledDirsFor(const std::string& exe_dir) {
  if (exe_dir.empty()) return {};
  return {exe_dir, DirectoryOf(exe_dir), exe_dir + "/../share/velmoran"};
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

namespace {

// Only plain names: the files live in the current directory.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

constexpr char kTemporaryMark[] = ".new.";

// A new file beside `name` that no other write uses: the process id and a count, and a
// fresh try whenever a file of that name is already there (one left by a killed run
// whose process id came round again).
int CreateTemporary(const std::string& name, std::string& temp) {
  static unsigned count = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = "." + name + kTemporaryMark + std::to_string(getpid()) + "." + std::to_string(count++);
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

std::optional<std::string> ReadRegularFile(const std::string& path, size_t max_bytes) {
  // O_NONBLOCK so that a pipe put in the file's place cannot make the open wait.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return std::nullopt;
  }
  std::string bytes;
  char chunk[8192];
  while (bytes.size() < max_bytes) {
    const size_t want = std::min(sizeof chunk, max_bytes - bytes.size());
    const ssize_t n = read(fd, chunk, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<size_t>(n));
  }
  close(fd);
  return bytes;
}

namespace {

std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string();
}

// Why a file could not be written, in plain words: a directory removed while the game
// ran says "No such file or directory" of every new file, which names the wrong thing.
std::string Reason(int error) {
  struct stat st {};
  if (error == ENOENT && stat(".", &st) == 0 && st.st_nlink == 0) {
    return "the directory has been deleted";
  }
  return std::strerror(error);
}

// "A", "A and B", "A, B and C".
std::string NameList(const std::vector<std::string>& names) {
  std::string list;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
    list += names[i];
  }
  return list;
}

}  // namespace

DiskFiles::DiskFiles()
    : installed_dirs_(InstalledDirsFor(ExecutableDirectory())), directory_(CurrentDirectory()) {}

DiskFiles::DiskFiles(std::vector<std::string> installed_dirs)
    : installed_dirs_(std::move(installed_dirs)), directory_(CurrentDirectory()) {}

void DiskFiles::Failed(const std::string& name, bool removing, int error) {
  Succeeded(name);
  failures_.push_back(Failure{name, removing, error});
}

void DiskFiles::Succeeded(const std::string& name) {
  std::erase_if(failures_, [&](const Failure& f) { return f.name == name; });
}

std::string DiskFiles::FailureReport() const {
  if (failures_.empty()) return "";
  // The files grouped by what failed and why, in the order they last failed.
  std::string report;
  std::vector<bool> told(failures_.size(), false);
  for (size_t i = 0; i < failures_.size(); ++i) {
    if (told[i]) continue;
    const Failure& first = failures_[i];
    const std::string reason = Reason(first.error);
    std::vector<std::string> names;
    for (size_t j = i; j < failures_.size(); ++j) {
      const Failure& f = failures_[j];
      if (told[j] || f.removing != first.removing || Reason(f.error) != reason) continue;
      told[j] = true;
      names.push_back(f.name);
    }
    const std::string where = report.empty() && !directory_.empty() ? " in " + directory_ : "";
    report += report.empty() ? "velmoran: " : "; ";
    report += (first.removing ? "could not remove " : "could not write ") + NameList(names) +
              where + ": " + reason;
  }
  return report;
}

std::optional<std::string> DiskFiles::Read(const std::string& name, size_t max_bytes) {
  if (!IsPlainName(name)) return std::nullopt;
  return ReadRegularFile(name, max_bytes);
}

bool DiskFiles::Write(const std::string& name, std::string_view bytes) {
  if (!IsPlainName(name)) return false;
  std::string temp;
  const int fd = CreateTemporary(name, temp);
  if (fd < 0) {
    Failed(name, false, errno);
    return false;
  }
  int error = 0;
  const auto step = [&error](bool ok) {
    if (!ok && error == 0) error = errno != 0 ? errno : EIO;
    return ok;
  };
  bool ok = step(WriteAll(fd, bytes)) && step(fsync(fd) == 0);
  ok = step(close(fd) == 0) && ok;
  // rename replaces the old file in one step; over a directory it fails and the
  // directory stays.
  ok = ok && step(rename(temp.c_str(), name.c_str()) == 0);
  if (!ok) {
    unlink(temp.c_str());
    Failed(name, false, error);
    return false;
  }
  // The rename itself reaches the disk with the directory.
  if (const int dir = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    fsync(dir);
    close(dir);
  }
  Succeeded(name);
  return true;
}

int DiskFiles::ClearStaleTemporaries(std::string_view prefix) {
  DIR* dir = opendir(".");
  if (dir == nullptr) return 0;
  const std::string start = "." + std::string(prefix);
  int removed = 0;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.substr(0, start.size()) != start) continue;
    if (name.find(kTemporaryMark, start.size()) == std::string_view::npos) continue;
    struct stat st {};
    if (lstat(entry->d_name, &st) != 0 || !S_ISREG(st.st_mode)) continue;
    removed += unlink(entry->d_name) == 0;
  }
  closedir(dir);
  return removed;
}

bool DiskFiles::Remove(const std::string& name) {
  if (!IsPlainName(name)) return false;
  if (unlink(name.c_str()) == 0) {
    Succeeded(name);
    return true;
  }
  // A file that is not there is what a removal wants.
  if (errno == ENOENT) {
    Succeeded(name);
  } else {
    Failed(name, true, errno);
  }
  return false;
}

bool DiskFiles::Exists(const std::string& name) {
  struct stat st {};
  return IsPlainName(name) && stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> DiskFiles::ReadInstalled(const std::string& name, size_t max_bytes) {
  if (!IsPlainName(name)) return std::nullopt;
  for (const std::string& dir : installed_dirs_) {
    if (auto bytes = ReadRegularFile(dir + "/" + name, max_bytes)) return bytes;
  }
  return std::nullopt;
}

}  // namespace velmoran
