#pragma once
// "VELMORAN.REC": every game that ends, appended as a game record (an addition). The file
// is read whole, within the limit of the game's data files, and replaced whole with the
// new record at its end, so that a crash leaves it as it was or with the whole record. A
// file that cannot be read, is not a file of records, or would grow past the limit is
// left exactly as it is; the game plays on and the player is told once, after the
// terminal is given back, that the records could not be written. A write that fails is
// told by the file store with the other files it could not write.
#include <string>

namespace velmoran {

inline constexpr const char* RECORD_FILE = "VELMORAN.REC";

// Appends the game that has just ended; false when its record could not be written.
bool AppendGameRecord();

// The sentence for the player when the records file kept records of this run out, else "".
std::string RecordsNotice();

}  // namespace velmoran
