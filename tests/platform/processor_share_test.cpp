// The processors the game may use beside its own thread, as the system sets them: the
// cores of the CPU affinity mask and a limit on the processor time.
#include "platform/processor_share.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/resource.h>

#include "platform/real/processor_limits.h"

namespace velmoran {
namespace {

// Runs `check` with this thread kept to its first allowed core (as `taskset -c N` keeps a
// process), the mask put back afterwards.
template <typename Check>
void OnOneCore(Check check) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  int first = 0;
  while (first < CPU_SETSIZE && !CPU_ISSET(first, &before)) ++first;
  ASSERT_LT(first, CPU_SETSIZE);
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  check();
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
}

TEST(ProcessorLimits, CountTheCoresOfTheAffinityMask) {
  cpu_set_t mask;
  ASSERT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
  EXPECT_EQ(real::MeasureProcessors().cores, CPU_COUNT(&mask));
  OnOneCore([] { EXPECT_EQ(real::MeasureProcessors().cores, 1); });
}

TEST(ProcessorLimits, SeeASoftLimitOnTheProcessorTime) {
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_CPU, &before), 0);
  if (before.rlim_cur != RLIM_INFINITY) {
    EXPECT_TRUE(real::MeasureProcessors().time_limited);
    GTEST_SKIP() << "the tests run with a CPU-time limit already";
  }
  EXPECT_FALSE(real::MeasureProcessors().time_limited);
  // Far beyond what the tests spend, so that no SIGXCPU comes meanwhile.
  rlimit soft = before;
  soft.rlim_cur = 1000000;
  if (before.rlim_max != RLIM_INFINITY) soft.rlim_cur = before.rlim_max;
  ASSERT_EQ(setrlimit(RLIMIT_CPU, &soft), 0);
  EXPECT_TRUE(real::MeasureProcessors().time_limited);
  ASSERT_EQ(setrlimit(RLIMIT_CPU, &before), 0);
  EXPECT_FALSE(real::MeasureProcessors().time_limited);
}

TEST(ProcessorShare, IsWhatTheInstalledMeasureSays) {
  sys::MeasureProcessorsWith([] { return sys::ProcessorShare{3, true}; });
  EXPECT_EQ(sys::Processors().cores, 3);
  EXPECT_TRUE(sys::Processors().time_limited);
  sys::MeasureProcessorsWith(nullptr);
  EXPECT_GE(sys::Processors().cores, 1);
  EXPECT_FALSE(sys::Processors().time_limited);
}

}  // namespace
}  // namespace velmoran
