#pragma once
// The processors the system lets this process use: the cores of its CPU affinity mask
// (taskset, cgroup cpusets) and whether a CPU-time limit (ulimit -t) is set on it.
#include "platform/processor_share.h"

namespace velmoran::real {

sys::ProcessorShare MeasureProcessors();

}  // namespace velmoran::real
