#pragma once
// The short screen and tune shown as the program ends.
namespace velmoran {

void ShowClosingNotice(bool colour, bool sound);

}  // namespace velmoran
