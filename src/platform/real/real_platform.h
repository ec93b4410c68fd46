#pragma once
// The real machine: the terminal through ncursesw, the wall clock, the speaker through
// SDL2 audio (silence when there is no audio device), files in the current directory.
#include <memory>

#include "platform/devices.h"

namespace velmoran {

class RealPlatform {
 public:
  // Takes over the terminal; the destructor (and every fatal signal) gives it back.
  static std::unique_ptr<RealPlatform> Start();
  virtual ~RealPlatform() = default;
  virtual Devices AsDevices() = 0;
};

}  // namespace velmoran
