// A reply followed while its search finishes: the turn takes the search's end even when it
// came between two looks at the background search (noted as finished, not yet marked
// done). Played many times over, the first reply of a level-1 game is always the one the
// computer finds without pondering.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/game_state.h"
#include "platform/virtual/virtual_platform.h"
#include "play/ponder.h"
#include "shell/main_loop.h"
#include "shell/program_state.h"
#include "support/virtual_fixture.h"

namespace velmoran {
namespace {

using VT = VirtualTerminal;

// The first moves of a level-1 game in which the person types 3,5-3,8 at once, as text.
std::string FirstRound(int workers) {
  ResetProgramState();
  VirtualPlatform vp;
  vp.Install();
  SetPonderWorkers(workers);
  vp.terminal.SetTimeLimit(600);
  vp.terminal.WhenText("PRESS SPACE BAR", VT::Keys(" "));
  vp.terminal.WhenText("WHITE HOME ROW AT BOTTOM (1) OR TOP (2) OF SCREEN? ", VT::Keys("2"));
  vp.terminal.WhenText("PERMIT KING TO ASSIST IN CAPTURES (Y/N)? ", VT::Keys("n"), 0.5);
  vp.terminal.WhenText("DIFFICULTY LEVEL (", VT::Keys("1"), 0.3);
  vp.terminal.WhenText("YOUR MOVE? ", VT::Keys("3538"));
  vp.terminal.StopWhen([](const TextScreen&) { return Game.Moves.moves.size() >= 2; });
  try {
    Main("");
  } catch (const ScriptFinished&) {
  }
  std::string moves;
  for (const PlayedMove& played : Game.Moves.moves) {
    const MoveRecord& m = played.move;
    moves += std::to_string(m.FromRow) + std::to_string(m.FromCol) + std::to_string(m.ToRow) +
             std::to_string(m.ToCol) + " ";
  }
  return moves;
}

TEST(PonderedReplyEnd, TakenWhileItsSearchFinishesIsTheSearchsOwn) {
  const std::string unpondered = FirstRound(0);
  ASSERT_EQ(unpondered.substr(0, 5), "3538 ");
  ASSERT_EQ(unpondered.size(), 10u) << "the computer replied";
  // The window is a few instructions wide: many short games, a few of them under load.
  const char* runs_text = std::getenv("VELMORAN_PONDER_END_RUNS");
  const int runs = runs_text != nullptr ? std::atoi(runs_text) : 2000;
  for (int i = 0; i < runs; ++i) {
    ASSERT_EQ(FirstRound(2), unpondered) << "game " << i;
  }
  ResetProgramState();
}

}  // namespace
}  // namespace velmoran
