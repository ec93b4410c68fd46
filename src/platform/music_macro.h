#pragma once
// The PC music-macro language: MB/MF, ML/MN/MS, Tn, Ln, On, notes A..G with # + -,
// dots, > <, Pn, Nn. Turned into speaker segments.
#include <string_view>
#include <vector>

#include "platform/devices.h"

namespace velmoran {

struct MusicScore {
  bool background = false;  // MB seen: the program goes on while it plays
  std::vector<SoundSegment> segments;
};

// Equal-tempered pitch with A of octave 2 at 440 Hz; semitone C = 0 .. B = 11.
double NoteFrequency(int octave, int semitone);

// Unknown characters are skipped; numbers out of range leave the setting unchanged.
MusicScore ParseMusicMacro(std::string_view macro);

}  // namespace velmoran
