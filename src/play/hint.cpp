#include "play/hint.h"

#include <memory>

#include "core/game_state.h"
#include "core/random_source.h"
#include "display/screen_map.h"
#include "platform/key_codes.h"
#include "platform/system.h"
#include "play/game_board_view.h"
#include "play/game_search.h"
#include "play/working_levels.h"
#include "search/search_machine.h"

namespace velmoran {
namespace {

// The keyboard is looked at every this many of the search's polls (each one comes every
// seventh move tried).
constexpr int POLLS_PER_LOOK = 8;

// Stops the hint's search for Esc, a quit, or the side handed to the computer; other keys
// typed meanwhile are dropped. Function keys and the clock run at the looks.
class HintObserver final : public SearchObserver {
 public:
  explicit HintObserver(Side side) : side_(side) {}
  bool PollKeys(const SearchProgress&) override {
    if (--countdown_ > 0) return false;
    countdown_ = POLLS_PER_LOOK;
    const std::string key = sys::InKey();
    return key == std::string(1, KEY_ESC) || Game.QuitRequested || sys::CutShort() ||
           Game.PlayerType[side_] == CMP;
  }

 private:
  Side side_;
  int countdown_ = 0;
};

// What the computer plays when its search recorded no move: the first of a list generated
// with the random source as the search left it. Made on the side, and put back.
std::optional<MoveRecord> FirstGeneratedMove(const RandomSource& after_search) {
  GameState& g = Game;
  const RandomSource game_random = GameRandomSource();
  const MoveListSlots list = g.MoveList[1];
  SetGameRandomSource(after_search);
  GenerateMoves(1);
  std::optional<MoveRecord> first;
  if (g.MoveCount(1) > 0) first = g.MoveList[1][1];
  g.MoveList[1] = list;
  SetGameRandomSource(game_random);
  return first;
}

}  // namespace

std::optional<MoveRecord> SearchHint() {
  const Side side = SideOfNumber(Game.SideToMove);
  const SearchSetup setup = GameSearchSetup();
  HintObserver observer(side);
  const auto machine = std::make_unique<SearchMachine>();  // large: not on the stack
  const SearchOutcome out = machine->Run(setup, observer);
  if (out.chosen.Valid > 0) return out.chosen;
  if (out.stopped && (Game.QuitRequested || Game.PlayerType[side] == CMP)) return std::nullopt;
  return FirstGeneratedMove(out.random);
}

std::string HintText(const MoveRecord& move) {
  const BoardView view = GameBoardView();
  const std::string from =
      std::to_string(DisplayRow(view, move.FromRow)) + std::to_string(move.FromCol);
  const std::string to = std::to_string(DisplayRow(view, move.ToRow)) + std::to_string(move.ToCol);
  return "HINT: " + std::string{from[0], ',', from[1], '-', to[0], ',', to[1]} + " (TYPE " + from +
         to + ")";
}

}  // namespace velmoran
