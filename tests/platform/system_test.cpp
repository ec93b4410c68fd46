// Key texts, the three command-key states, the clock event and the quit event, driven
// through the virtual terminal the way the game's waiting loops meet them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_state.h"
#include "platform/key_codes.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "shell/program_state.h"

namespace velmoran {
namespace {

using VT = VirtualTerminal;

class SystemLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    vp.Install();
    vp.terminal.SetLinger(2);
  }

  // A prompt's wait loop: keys that reach the keyboard input are collected until the
  // script is used up.
  std::vector<std::string> WaitLoop() {
    std::vector<std::string> keys;
    try {
      for (;;) {
        std::string key = sys::InKey();
        if (!key.empty()) {
          keys.push_back(key);
        } else {
          sys::Idle();
        }
      }
    } catch (const ScriptFinished&) {
    }
    return keys;
  }

  VirtualPlatform vp;
};

TEST(KeyTexts, ExtendedKeysAreZeroAndScanCode) {
  EXPECT_EQ(FunctionKey(1), std::string("\0\x3B", 2));
  EXPECT_EQ(FunctionKey(10), std::string("\0\x44", 2));
  EXPECT_EQ(ExtendedKey(SCAN_UP), std::string("\0H", 2));
  EXPECT_EQ(ExtendedKey(SCAN_DOWN), std::string("\0P", 2));
  EXPECT_TRUE(IsExtendedKey(ExtendedKey(SCAN_LEFT)));
  EXPECT_FALSE(IsExtendedKey("A"));
  EXPECT_FALSE(IsExtendedKey(""));
  EXPECT_FALSE(IsExtendedKey(std::string("\0", 1)));
}

TEST_F(SystemLayer, OrdinaryAndDisabledKeysReachTheKeyboardInput) {
  int runs = 0;
  sys::BindCommandKey(CommandKey::F2, [&] { ++runs; });
  vp.terminal.Then({VT::Key("a"), VT::Key(FunctionKey(2)), VT::Key(ExtendedKey(SCAN_PGUP))});
  const std::vector<std::string> keys = WaitLoop();
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", FunctionKey(2), ExtendedKey(SCAN_PGUP)}));
}

// Every one of the fourteen keys maps to its own command when enabled.
TEST_F(SystemLayer, EachEnabledCommandKeyRunsItsHandlerAndIsTaken) {
  const std::vector<std::string> texts = {
      FunctionKey(1),          FunctionKey(2),        FunctionKey(3),       FunctionKey(4),
      FunctionKey(5),          FunctionKey(6),        FunctionKey(7),       FunctionKey(8),
      FunctionKey(9),          FunctionKey(10),       ExtendedKey(SCAN_UP), ExtendedKey(SCAN_LEFT),
      ExtendedKey(SCAN_RIGHT), ExtendedKey(SCAN_DOWN)};
  std::vector<int> ran;
  for (int n = 1; n <= COMMAND_KEYS; ++n)
    sys::BindCommandKey(CommandKeyOf(n), [&ran, n] { ran.push_back(n); });
  sys::SetAllCommandKeys(sys::KeyState::Enabled);
  std::vector<InputEvent> events;
  for (const std::string& t : texts) events.push_back(VT::Key(t));
  vp.terminal.Then(events);
  EXPECT_TRUE(WaitLoop().empty());
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

TEST_F(SystemLayer, StoppedKeyIsRememberedAndRunsWhenEnabledAgain) {
  int runs = 0;
  sys::BindCommandKey(CommandKey::F7, [&] { ++runs; });
  sys::SetCommandKey(CommandKey::F7, sys::KeyState::Stopped);
  vp.terminal.Then({VT::Key(FunctionKey(7))});
  EXPECT_TRUE(WaitLoop().empty());  // taken by the command even while stopped
  EXPECT_EQ(runs, 0);
  sys::SetCommandKey(CommandKey::F7, sys::KeyState::Enabled);
  sys::Step();
  EXPECT_EQ(runs, 1);
  sys::Step();
  EXPECT_EQ(runs, 1);
}

TEST_F(SystemLayer, DisablingAStoppedKeyForgetsItsPress) {
  int runs = 0;
  sys::BindCommandKey(CommandKey::F8, [&] { ++runs; });
  sys::SetCommandKey(CommandKey::F8, sys::KeyState::Stopped);
  vp.terminal.Then({VT::Key(FunctionKey(8))});
  WaitLoop();
  sys::SetCommandKey(CommandKey::F8, sys::KeyState::Disabled);
  sys::SetCommandKey(CommandKey::F8, sys::KeyState::Enabled);
  sys::Step();
  EXPECT_EQ(runs, 0);
}

// A handler that waits for a key (as the quit dialog does) sees the same key pressed
// again as remembered, not as a second entry, and runs once more after it returns.
TEST_F(SystemLayer, HandlerIsNeverEnteredTwiceAtOnce) {
  int depth = 0, max_depth = 0, runs = 0;
  std::vector<std::string> read_inside;
  sys::BindCommandKey(CommandKey::F2, [&] {
    ++runs;
    max_depth = std::max(max_depth, ++depth);
    if (runs == 1) read_inside.push_back(sys::WaitKey());
    --depth;
  });
  sys::SetCommandKey(CommandKey::F2, sys::KeyState::Enabled);
  vp.terminal.Then({VT::Key(FunctionKey(2)), VT::Key(FunctionKey(2)), VT::Key("y")});
  EXPECT_TRUE(WaitLoop().empty());
  EXPECT_EQ(max_depth, 1);
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(read_inside, std::vector<std::string>{"y"});
}

TEST_F(SystemLayer, FlushKeysDiscardsWaitingKeys) {
  vp.terminal.Then({VT::Key("a"), VT::Key("b")}, 0.1, 0.0);
  vp.terminal.Then({VT::Key("c")}, 1.0);
  sys::Idle(0.5);
  sys::FlushKeys();
  EXPECT_EQ(WaitLoop(), std::vector<std::string>{"c"});
}

TEST_F(SystemLayer, ClockEventRunsOncePerVirtualSecond) {
  std::vector<long> seconds;
  sys::BindClockEvent([&] { seconds.push_back(static_cast<long>(sys::TimeOfDay())); });
  vp.clock.Set(1000.5);
  sys::EnableClockEvent(true);
  vp.terminal.Then({VT::Key("x")}, 10.0);
  WaitLoop();  // ten seconds of waiting, then the linger
  ASSERT_GE(seconds.size(), 11u);
  for (size_t i = 0; i < seconds.size(); ++i) EXPECT_EQ(seconds[i], 1001 + static_cast<long>(i));
}

TEST_F(SystemLayer, ClockEventDisabledMeansNoEventsAndNoLateOnes) {
  int ticks = 0;
  sys::BindClockEvent([&] { ++ticks; });
  vp.clock.Set(2000.2);
  vp.terminal.Then({VT::Key("x")}, 5.0);
  WaitLoop();
  EXPECT_EQ(ticks, 0);
  sys::EnableClockEvent(true);
  sys::Step();
  EXPECT_EQ(ticks, 0);  // the seconds that passed while it was off are not delivered
}

// A long step (a busy search) that spans several seconds yields one event, not a burst.
TEST_F(SystemLayer, SecondsPassedInsideOneStepGiveOneEvent) {
  int ticks = 0;
  sys::BindClockEvent([&] { ++ticks; });
  vp.clock.Set(3000.5);
  sys::EnableClockEvent(true);
  vp.clock.Advance(4.0);
  sys::Step();
  sys::Step();
  EXPECT_EQ(ticks, 1);
}

TEST_F(SystemLayer, ClockEventRunsAcrossMidnight) {
  std::vector<long> seconds;
  sys::BindClockEvent([&] { seconds.push_back(static_cast<long>(sys::TimeOfDay())); });
  vp.clock.Set(86398.5);
  sys::EnableClockEvent(true);
  vp.clock.Set(86399.5);
  sys::Step();
  vp.clock.Set(0.2);
  sys::Step();
  EXPECT_EQ(seconds, (std::vector<long>{86399, 0}));
}

TEST_F(SystemLayer, TimeOfDayAdvancesInTicks) {
  vp.clock.Set(100.0 + 1.5 / sys::TICKS_PER_SECOND);
  EXPECT_DOUBLE_EQ(sys::TimeOfDay(), 100.0 + 1.0 / sys::TICKS_PER_SECOND);
}

// The exit sequence waits at step boundaries of its own; a second request meanwhile is
// remembered, never a second entry.
TEST_F(SystemLayer, QuitHandlerNotReenteredWhileItRuns) {
  int depth = 0, max_depth = 0, runs = 0;
  sys::BindQuitEvent([&] {
    ++runs;
    max_depth = std::max(max_depth, ++depth);
    for (int i = 0; i < 5; ++i) sys::Idle(0.5);
    --depth;
  });
  vp.terminal.Then({VT::QuitSignal(), VT::QuitSignal()}, 0.1, 0.2);
  WaitLoop();
  EXPECT_EQ(max_depth, 1);
  EXPECT_EQ(runs, 2);
}

TEST_F(SystemLayer, EndProgramUnwindsWithItsStatus) {
  try {
    sys::EndProgram(3);
    FAIL();
  } catch (const sys::ProgramEnded& end) {
    EXPECT_EQ(end.status, 3);
  }
}

TEST_F(SystemLayer, IdleSleepsOnTheTerminalInsteadOfSpinning) {
  vp.terminal.Then({VT::Key("k")}, 3.0);
  const std::vector<std::string> keys = WaitLoop();
  EXPECT_EQ(keys, std::vector<std::string>{"k"});
  // 3 s of waiting then a 2 s linger at 50 ms a wait at most, plus one wake a second.
  EXPECT_LE(vp.terminal.Waits(), 120u);
}

// Hundreds of scripted events due at once: a wait reads them in portions, resting
// between, and time goes on meanwhile.
TEST_F(SystemLayer, AScriptedFloodIsReadInPortions) {
  vp.terminal.Then(VT::Keys(std::string(2000, 'x')), 0.1, 0);
  vp.terminal.Then({VT::Key("k")}, 1.0);
  const std::vector<std::string> keys = WaitLoop();
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.back(), "k");
  EXPECT_LT(keys.size(), 2000u) << "a full keyboard buffer drops keys";
}

// Input without end (a pipe, a stuck key, /dev/zero as the keyboard): a step takes a
// bounded share of it, the keyboard buffer keeps the newest 16 keys as a PC's did and
// beeps for the ones it drops, and a wait rests between reads instead of spinning.
class EndlessTerminal : public TerminalDevice {
 public:
  explicit EndlessTerminal(VirtualClock& clock) : clock_(clock) {}
  void Present(const TextScreen&, bool) override {}
  std::optional<InputEvent> Poll() override {
    ++polled;
    return VT::Key(std::string(1, static_cast<char>('a' + polled % 26)));
  }
  void WaitForInput(double) override { ++waits; }  // input is always there
  void Rest(double seconds) override {
    ++rests;
    clock_.Advance(seconds);
  }
  int MouseButtonCount() override { return 0; }
  bool IsMonochrome() override { return false; }
  long polled = 0;
  int waits = 0;
  int rests = 0;

 private:
  VirtualClock& clock_;
};

TEST(EndlessInput, IsReadInBoundedStepsIntoABoundedBufferWithRestsBetween) {
  ResetProgramState();
  VirtualClock clock;
  EndlessTerminal terminal(clock);
  VirtualSpeaker speaker(clock);
  MemoryFiles files;
  sys::Install(Devices{&clock, &terminal, &speaker, &files});
  sys::Step();
  EXPECT_GT(terminal.polled, 16);
  EXPECT_LE(terminal.polled, 1000) << "one step read on and on";
  // The newest keys wait, sixteen of them, oldest first; the clock stands, so no new
  // read comes between.
  const long last = terminal.polled;
  std::vector<std::string> kept;
  for (std::string key = sys::InKey(); !key.empty() && kept.size() < 100; key = sys::InKey()) {
    kept.push_back(key);
  }
  EXPECT_EQ(terminal.polled, last);
  ASSERT_EQ(kept.size(), 16u);
  EXPECT_EQ(kept.front(), std::string(1, static_cast<char>('a' + (last - 15) % 26)));
  EXPECT_EQ(kept.back(), std::string(1, static_cast<char>('a' + last % 26)));
  // A second of a waiting loop that finds no key it wants: it rests between reads.
  const double start = clock.Now();
  while (clock.Now() - start < 1.0) {
    sys::InKey();
    sys::Idle();
  }
  EXPECT_GE(terminal.rests, 10);
  EXPECT_LE(terminal.polled, 100 * 1000) << "the terminal was read without rest";
  ASSERT_FALSE(speaker.Log().empty());
  EXPECT_EQ(speaker.Log().front().segment.Hz, 880);
  // A beep at most once a second: waiting for the music still ends.
  EXPECT_LE(speaker.Log().size(), 2u);
}

}  // namespace
}  // namespace velmoran
