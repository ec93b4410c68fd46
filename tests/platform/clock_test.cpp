// The wall clock: seconds since local midnight, continuous within a day.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

#include "platform/real/wall_clock.h"

namespace velmoran {
namespace {

// From the same clock the wall clock reads: time() takes the kernel's coarse clock, which
// may still show the last second when the fine clock has turned to the next.
double LocalSecondsNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  const time_t now = ts.tv_sec;
  tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}

TEST(WallClock, SecondsSinceLocalMidnight) {
  WallClock clock;
  const double before = LocalSecondsNow();
  const double now = clock.Now();
  const double after = LocalSecondsNow();
  ASSERT_GE(now, 0);
  ASSERT_LT(now, 86400 + 3600);  // a day with a clock change may run longer
  if (after >= before) {         // not across midnight
    EXPECT_GE(now, before - 1e-6);
    EXPECT_LT(now, after + 1);
  }
}

TEST(WallClock, ContinuousWithFractions) {
  WallClock clock;
  double last = clock.Now();
  bool fraction_seen = false;
  for (int i = 0; i < 1000; ++i) {
    const double now = clock.Now();
    if (now < last) {
      EXPECT_LT(now, 10) << "only midnight may turn the clock back";
    }
    fraction_seen = fraction_seen || now != std::floor(now);
    last = now;
  }
  EXPECT_TRUE(fraction_seen);
}

}  // namespace
}  // namespace velmoran
