/*
 * Turns the outcome of one lock attempt into a go-ahead or a refusal, leaving the lock itself in
 * the caller's optional.
 */
#include "platform/real/game_directory.h"

#include "platform/real/disk_files.h"

namespace velmoran {

bool EnterGameDirectory(std::optional<DirectoryLock>& lock, std::FILE* notices,
                        TakeDirectoryLock take) {
  switch (take(lock)) {
    case DirectoryLock::Outcome::HeldByAnother:
      std::fputs(
          "velmoran: another velmoran game is running in this directory.\n"
          "Finish that game first, or start this one in another directory.\n",
          notices);
      return false;
    case DirectoryLock::Outcome::NotSupported:
      std::fputs(
          "velmoran: this directory cannot be locked, so a second game started here would "
          "not be stopped and would share this game's files.\n",
          notices);
      return true;
    case DirectoryLock::Outcome::Taken:
      // The sweep puts a dot before this prefix, so .VELMORAN.X.new.41.0 goes while VELMORAN.X
      // itself stays.
      DiskFiles::ClearStaleTemporaries("VELMORAN.");
      return true;
  }
  // Reached only by a value outside the enum; the start then goes on.
  return true;
}

}  // namespace velmoran
