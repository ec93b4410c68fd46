#include "platform/real/processor_limits.h"

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <thread>

namespace velmoran::real {
namespace {

int AffinityCores() {
  cpu_set_t mask;
  CPU_ZERO(&mask);
  if (sched_getaffinity(0, sizeof mask, &mask) == 0) return std::max(1, CPU_COUNT(&mask));
  // A mask larger than the set can hold: the machine's count is the best guess left.
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

bool CpuTimeLimited() {
  rlimit limit{};
  return getrlimit(RLIMIT_CPU, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

}  // namespace

sys::ProcessorShare MeasureProcessors() {
  return sys::ProcessorShare{AffinityCores(), CpuTimeLimited()};
}

}  // namespace velmoran::real
