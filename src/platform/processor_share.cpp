/*
 * Reports the usable processor cores through a replaceable measuring function kept in an atomic
 * pointer.
 */
#include "platform/processor_share.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace velmoran::sys {
namespace {

ProcessorShare MachineCores() {
  // hardware_concurrency may return 0 when the count is unknown; the floor keeps one core.
  return ProcessorShare{std::max(1, static_cast<int>(std::thread::hardware_concurrency())), false};
}

std::atomic<ProcessorShare (*)()> measure_now{MachineCores};

}  // namespace

ProcessorShare Processors() {
  return measure_now.load()();
}

void MeasureProcessorsWith(ProcessorShare (*measure)()) {
  measure_now = measure != nullptr ? measure : MachineCores;
}

}  // namespace velmoran::sys
