#pragma once
// The wall clock as seconds since local midnight.
#include <ctime>

#include "platform/devices.h"

namespace velmoran {

class WallClock : public ClockDevice {
 public:
  double Now() override;
  double Monotonic() override;
  std::optional<CalendarDate> Today() override;

 private:
  // Local midnight in seconds since the epoch, looked up again every minute (so a change
  // of the time zone's offset or of the day is seen) rather than on every call.
  double midnight_ = 0;
  double next_lookup_ = 0;
};

}  // namespace velmoran
