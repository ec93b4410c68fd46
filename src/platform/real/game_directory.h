#pragma once
// The start in the game's directory: its lock, and what the lock allows.
#include <cstdio>
#include <optional>

#include "platform/real/directory_lock.h"

namespace velmoran {

using TakeDirectoryLock = DirectoryLock::Outcome (*)(std::optional<DirectoryLock>&);

// Takes the current directory's lock. Holding it, removes the new versions of the game's
// files that killed runs left; without any lock says once on `notices` that two games may
// share the directory and removes nothing, since such a file may be another game's being
// written. False, after saying so, when another game holds the lock.
bool EnterGameDirectory(std::optional<DirectoryLock>& lock, std::FILE* notices,
                        TakeDirectoryLock take = &DirectoryLock::Take);

}  // namespace velmoran
