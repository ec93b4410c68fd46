#pragma once
// The page's clock: the local time of day of the browser, and its monotonic clock.
#include "platform/devices.h"

namespace velmoran {

class WebClock : public ClockDevice {
 public:
  double Now() override;
  double Monotonic() override;
};

}  // namespace velmoran
