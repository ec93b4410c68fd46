// Any bytes as a game record: reading never crashes, whatever it accepts writes back to
// a text that reads the same, and its moves play through the rules as far as they are
// legal.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/program_state.h"
#include "tools/engine/game_record.h"

using namespace velmoran;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ResetProgramState();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const GameRecordRead read = ReadGameRecord(text);
  if (!read.ok) return 0;
  const std::string written = WriteGameRecord(read.record);
  const GameRecordRead again = ReadGameRecord(written);
  Require(again.ok);
  Require(again.record.moves == read.record.moves);
  Require(again.record.tags == read.record.tags);
  Require(WriteGameRecord(again.record) == written);
  int played = 0;
  std::string error;
  const bool all = PlayRecordedGame(read.record, played, error);
  Require(played >= 0 && static_cast<size_t>(played) <= read.record.moves.size());
  Require(all == (static_cast<size_t>(played) == read.record.moves.size()));
  return 0;
}
