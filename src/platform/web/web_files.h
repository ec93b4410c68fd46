#pragma once
// The game's files in the page's storage for its site, one entry a file holding the
// same bytes as on disk. The page's thread owns the storage; each call waits for it
// there. Storing an entry replaces it whole, so a file is always the old or the new one.
// The instructions are those the page fetched with itself.
#include "platform/devices.h"

namespace velmoran {

class WebFiles : public FileStore {
 public:
  std::optional<std::string> Read(const std::string& name, size_t max_bytes) override;
  bool Write(const std::string& name, std::string_view bytes) override;
  bool Remove(const std::string& name) override;
  bool Exists(const std::string& name) override;
  std::optional<std::string> ReadInstalled(const std::string& name, size_t max_bytes) override;
};

}  // namespace velmoran
