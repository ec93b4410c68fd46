/*
 * Turns the real-time clock into seconds since local midnight, keeping that midnight between calls
 * so that calls before the next lookup skip localtime_r.
 */
#include "platform/real/wall_clock.h"

#include <time.h>

#include <algorithm>
#include <cmath>

namespace velmoran {

double WallClock::Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  const double now = static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
  // The second test catches a clock set back past the stored midnight, which would otherwise give
  // a negative time.
  if (now >= next_lookup_ || now < midnight_) {
    const time_t whole = ts.tv_sec;
    tm local{};
    localtime_r(&whole, &local);
    const double since_midnight = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    // At 14:30:20 since_midnight is 52220, and the next lookup falls 40 s later, at 14:31:00.
    midnight_ = static_cast<double>(whole) - since_midnight;
    // Look again at the next minute or at midnight, whichever comes first.
    next_lookup_ = std::min(static_cast<double>(whole) - local.tm_sec + 60.0, midnight_ + 86400.0);
  }
  return now - midnight_;
}

std::optional<CalendarDate> WallClock::Today() {
  const time_t now = time(nullptr);
  tm local{};
  if (localtime_r(&now, &local) == nullptr) return std::nullopt;
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

double WallClock::Monotonic() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

}  // namespace velmoran
