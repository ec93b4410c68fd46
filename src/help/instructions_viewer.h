#pragma once
// The instructions viewer (DISPHELP): "VELMORAN.DOC" in a window over rows 1 to 22, one
// page of 20 lines at a time, wrapping to the first page after the last.
#include <cstdint>

namespace velmoran {

// What the viewer reads of the game's settings.
struct ViewerSettings {
  bool colour_mode = true;
  bool sound_on = true;
};

// Runs the viewer until Esc, a file that cannot be read, or an empty file; the covered
// cells are then written back exactly. `first_call` belongs to the caller, starts at 0
// and is set to -1 on the first call.
void ShowInstructions(const ViewerSettings& settings, int16_t& first_call);

}  // namespace velmoran
