#include "shell/closing_notice.h"

#include <array>
#include <string_view>

#include "platform/speaker.h"
#include "platform/system.h"

namespace velmoran {
namespace {

inline constexpr std::array<std::string_view, 3> LINES = {
    "THANK YOU FOR PLAYING VELMORAN.", "THE SCORES AND SETTINGS ARE KEPT FOR THE NEXT GAME.",
    "AN UNFINISHED GAME GOES ON WHERE IT STOPPED."};
// Rising and falling, played to the end before the screen is handed back.
inline constexpr std::string_view FAREWELL_TUNE = "MFT180L16O3CEG>C<GEC";
inline constexpr double SHOWN_SECONDS = 1.5;

int CentringColumn(size_t length) {
  return 41 - static_cast<int>(length) / 2;
}

}  // namespace

void ShowClosingNotice(bool colour, bool sound) {
  TextScreen& s = sys::Screen();
  if (colour) {
    s.SetColour(15, 1);
    s.SetBorder(1);
  } else {
    s.SetColour(7, 0);
    s.SetBorder(0);
  }
  s.Clear();
  for (size_t i = 0; i < LINES.size(); ++i) {
    s.Locate(11 + 2 * static_cast<int>(i), CentringColumn(LINES[i].size()));
    s.Print(LINES[i]);
  }
  s.Locate(25, 1);
  if (sound) sys::PlayTune(FAREWELL_TUNE);
  // Long enough to be read; a key cuts it short.
  const double start = sys::TimeOfDay();
  // A request from outside meanwhile hurries the exit.
  while (sys::TimeOfDay() - start < SHOWN_SECONDS && sys::TimeOfDay() >= start &&
         !sys::CutShort()) {
    if (!sys::InKey().empty()) break;
    sys::Idle();
  }
}

}  // namespace velmoran
