/*
 * Passes each file request to the file store among the installed devices, whose answer goes back
 * unchanged. A store must be installed before the first call, since its pointer is followed
 * directly.
 */
#include "platform/files.h"

#include "platform/system.h"

namespace velmoran::sys {

std::optional<std::string> ReadFile(const std::string& name, size_t max_bytes) {
  return InstalledDevices().files->Read(name, max_bytes);
}

bool WriteFile(const std::string& name, std::string_view bytes) {
  return InstalledDevices().files->Write(name, bytes);
}

bool DeleteFile(const std::string& name) {
  return InstalledDevices().files->Remove(name);
}

bool FileExists(const std::string& name) {
  return InstalledDevices().files->Exists(name);
}

std::optional<std::string> ReadInstalledFile(const std::string& name, size_t max_bytes) {
  return InstalledDevices().files->ReadInstalled(name, max_bytes);
}

}  // namespace velmoran::sys
