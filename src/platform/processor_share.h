#pragma once
// How much of the machine's processors the program may use beside its own thread. The
// real platform asks the system each time (the cores the process may run on, and whether
// its processor time is limited); without it, every core the machine reports, unlimited.
namespace velmoran::sys {

struct ProcessorShare {
  int cores = 1;              // cores the process may run on
  bool time_limited = false;  // the process may spend only so much processor time
};

ProcessorShare Processors();
// The measure Processors gives from now on; nullptr goes back to the machine's cores.
void MeasureProcessorsWith(ProcessorShare (*measure)());

}  // namespace velmoran::sys
