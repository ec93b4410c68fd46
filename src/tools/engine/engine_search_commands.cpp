// `velmoran-engine search` and `velmoran-engine bench`: the computer's search on a
// position file, and the fixed suite that measures it against the literal search.
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/random_source.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "play/game_position.h"
#include "play/game_search.h"
#include "play/search_monitor.h"
#include "rules/algebraic_notation.h"
#include "search/search_state.h"
#include "tools/engine/bench_positions.h"
#include "tools/engine/command_line.h"
#include "tools/engine/engine_commands.h"
#include "tools/engine/game_session.h"
#include "tools/engine/search_adapter.h"
#include "tools/engine/view_orientation.h"
#include "twin/literal_rules.h"
#include "twin/literal_search.h"

namespace velmoran {
namespace {

// Both searches get this seed in every bench run, so a difference between their results comes from
// the searches and not from the seed.
constexpr uint64_t BENCH_SEED = 20260101;
// The literal twin takes seconds a position at level 3 and minutes at level 4.
constexpr int TWIN_MAX_BENCH_LEVEL = 3;

// One search's result and cost. The bench keeps one for the fast search and, up to the twin's
// level limit, one for the twin, then compares the two.
struct TimedSearch {
  int value = 0;
  bool has_move = false;
  MoveRecord move{};
  uint64_t evaluations = 0;  // not wrapped at 2^32 as the game's count is
  double seconds = 0;

  // A run too short for the clock to measure gives 0 instead of a division by zero, so code that
  // divides by this rate has to test it first.
  double PerSecond() const { return seconds > 0 ? static_cast<double>(evaluations) / seconds : 0; }
  // Time is left out, as it differs from run to run. The evaluation count is included, so two
  // searches that pick the same move by a different amount of work still count as different. The
  // move is compared even when has_move is false.
  bool SameResult(const TimedSearch& other) const {
    return value == other.value && has_move == other.has_move && move == other.move &&
           evaluations == other.evaluations;
  }
};

// Both bounds are inclusive. Nothing is returned for text that is not wholly a number or is out of
// range, so the caller words the error itself.
std::optional<long long> ParseInteger(const std::string& text, long long low, long long high) {
  // Digits and nothing else (a minus sign first): no blanks, no plus sign.
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, failure] = std::from_chars(text.data(), end, value);
  // For "7x" the parse yields 7 but stops at the x, short of the end, and the text is refused. A
  // number too large for long long comes back as a failure, not as a wrapped value.
  if (text.empty() || failure != std::errc() || stop != end) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

// Writes plain row and column numbers, independent of any view of the board: from row 1, column 4
// to row 3, column 4 is "1,4->3,4". With one-digit numbers that is 8 characters, which fits the
// 9-wide column of the bench table.
std::string BoardMove(const MoveRecord& m) {
  std::ostringstream out;
  out << m.FromRow << ',' << m.FromCol << "->" << m.ToRow << ',' << m.ToCol;
  return out.str();
}

// The search runs on a machine layer of its own: a clock, a screen nobody sees, no keys.
struct QuietMachine {
  VirtualPlatform platform;
  QuietMachine() { platform.Install(); }
};

// Searches the game position (GameBoard, SideToMove, KingAssists) at `level`.
TimedSearch RunSearch(int level, uint64_t seed, const std::function<void(SearchObserver&)>& search) {
  // The search is passed in as a function so that the game's search and the literal twin are timed
  // through the same path.
  const SearchedMove s = TimeSearch(level, seed, search);
  return {s.value, s.has_move, s.move, s.evaluations, s.seconds};
}

// A bench search: the position set up afresh and searched again until a second has been
// spent (five times at most); the fastest run counts, as the others only add the noise of
// a machine busy with other work. Every run gives the same result.
TimedSearch BenchSearch(const BenchPosition& position, int level,
                          const std::function<void(SearchObserver&)>& search) {
  std::optional<TimedSearch> best;
  double spent = 0;
  // With nothing spent yet the first run is certain, so best holds a value at the return. Runs of
  // 0.3 s add up to 0.3, 0.6, 0.9 and 1.2, which stops after four; a run of 2 s is not repeated,
  // and very short ones stop at five.
  for (int run = 0; run < 5 && spent < 1.0; ++run) {
    // The reset comes first and the position is laid on top of it, so no run starts from what the
    // previous search left in the shared game state.
    ResetGameState();
    SetUpBenchPosition(position);
    const TimedSearch outcome = RunSearch(level, BENCH_SEED, search);
    spent += outcome.seconds;
    if (!best || outcome.seconds < best->seconds) best = outcome;
  }
  return *best;
}

std::string Fixed(double value, int decimals) {
  // snprintf cuts the text at 63 characters instead of writing past the buffer.
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The move text is made of digits, commas and an arrow, so it goes between quotes without
// escaping. A search without a move writes null, unquoted.
std::string JsonOutcome(const TimedSearch& o) {
  std::ostringstream out;
  out << "{\"value\":" << o.value
      << ",\"move\":" << (o.has_move ? "\"" + BoardMove(o.move) + "\"" : std::string("null"))
      << ",\"evaluations\":" << o.evaluations << ",\"seconds\":" << Fixed(o.seconds, 6)
      << ",\"evaluations_per_second\":" << Fixed(o.PerSecond(), 0) << "}";
  return out.str();
}

// Writes one position at one level, as a JSON object or as a table row. The brackets around the
// JSON objects and the table's heading come from RunBenchCommand, so the two must be changed
// together.
void PrintBenchLine(const BenchPosition& position, int level, const TimedSearch& fast,
                    const std::optional<TimedSearch>& twin, bool json, bool first) {
  if (json) {
    // The comma goes before every object but the first, which avoids a trailing comma without
    // knowing which object is the last.
    std::cout << (first ? "" : ",") << "\n  {\"position\":\"" << position.name
              << "\",\"level\":" << level << ",\"search\":" << JsonOutcome(fast);
    if (twin) {
      // The ratio is the fast rate over the twin's: 900000 against 30000 evaluations a second
      // gives 30.0. It is 0 when the twin's rate is 0.
      std::cout << ",\"twin\":" << JsonOutcome(*twin)
                << ",\"same\":" << (fast.SameResult(*twin) ? "true" : "false") << ",\"ratio\":"
                << Fixed(twin->PerSecond() > 0 ? fast.PerSecond() / twin->PerSecond() : 0, 1);
    }
    std::cout << "}";
    return;
  }
  // The column widths repeat those of the heading in RunBenchCommand.
  std::printf("%-16s %5d %7d %-9s %10llu %9.3f %12.0f", std::string(position.name).c_str(), level,
              fast.value, fast.has_move ? BoardMove(fast.move).c_str() : "none",
              static_cast<unsigned long long>(fast.evaluations), fast.seconds, fast.PerSecond());
  if (twin) {
    std::printf(" %10llu %9.3f %12.0f %7.1f %s",
                static_cast<unsigned long long>(twin->evaluations), twin->seconds, twin->PerSecond(),
                twin->PerSecond() > 0 ? fast.PerSecond() / twin->PerSecond() : 0.0,
                fast.SameResult(*twin) ? "same" : "MISMATCH");
  }
  std::printf("\n");
  // Flushed row by row, so that a long bench shows its progress even when the output goes to a
  // pipe or a file.
  std::fflush(stdout);
}

}  // namespace

// Sets up the position the arguments name, searches it once and prints the result. Argument errors
// are reported before the game state is touched.
int RunSearchCommand(const std::vector<std::string>& args) {
  CommandArgs parsed = ReadCommandArgs(
      args, {"--initial", "--json"},
      {"--level", "--seed", "--coords", "--king-assists", "--home-row", "--game", "--move"});
  const Coords coords = parsed.CoordsOption(Coords::Algebraic);
  // The fallback of 0 lies outside the accepted range of 1 to 9, so it can stand for an option
  // that was not given, which is tested below.
  const int level = static_cast<int>(parsed.Number("--level", 1, 9, 0));
  const uint64_t seed = static_cast<uint64_t>(parsed.Number("--seed", 0, INT64_MAX, 1));
  if (parsed.error.empty() && level == 0) parsed.error = "search needs --level N (1 to 9)";
  if (!parsed.error.empty()) return Fail(parsed.error);
  if (const std::string problem = SetUpPosition(parsed, "search"); !problem.empty())
    return Fail(problem);
  QuietMachine machine;
  const TimedSearch o = RunSearch(level, seed, SearchBestMove);
  // Moves are written in the notation asked for and with the view's row order, unlike the bench,
  // which prints plain board numbers.
  auto Written = [&](const MoveRecord& m) { return MoveNotation(m, coords, ViewScreenRows()); };
  if (parsed.Has("--json")) {
    std::cout << "{\"level\":" << level << ",\"seed\":" << seed << ",\"value\":" << o.value
              << ",\"move\":" << (o.has_move ? "\"" + Written(o.move) + "\"" : std::string("null"))
              << ",\"evaluations\":" << o.evaluations << ",\"seconds\":" << Fixed(o.seconds, 6)
              << ",\"evaluations_per_second\":" << Fixed(o.PerSecond(), 0) << "}\n";
  } else {
    std::cout << "level " << level << " seed " << seed << '\n'
              << "value " << o.value << '\n'
              << "move " << (o.has_move ? Written(o.move) : std::string("none")) << '\n'
              << "evaluations " << o.evaluations << '\n'
              << "seconds " << Fixed(o.seconds, 3) << '\n'
              << "evaluations per second " << Fixed(o.PerSecond(), 0) << '\n';
  }
  return 0;
}

// Runs the suite over the chosen levels, pairing the search with the twin where the level allows.
// It returns 1 when a pair disagrees, so a script can use it as a check.
int RunBenchCommand(const std::vector<std::string>& args) {
  // 0 means that no --level was given, a value the option itself refuses.
  int only_level = 0;
  int twin_to = TWIN_MAX_BENCH_LEVEL;
  bool json = false;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--json") {
      json = true;
    } else if (args[i] == "--twin-to") {
      if (i + 1 >= args.size()) return Fail("--twin-to needs a value");
      // The index moves on to the value here, so the message below quotes the value and the loop
      // does not read it again as an option.
      const auto level = ParseInteger(args[++i], 0, 9);
      if (!level)
        return Fail("--twin-to must be a whole number from 0 to 9, not \"" + args[i] + "\"");
      // With 0 the twin is never run, as levels start at 1; all_same then stays true and the
      // command returns 0.
      twin_to = static_cast<int>(*level);
    } else if (args[i] == "--level") {
      if (i + 1 >= args.size()) return Fail("--level needs a value");
      const auto level = ParseInteger(args[++i], 1, 9);
      if (!level)
        return Fail("--level must be a whole number from 1 to 9, not \"" + args[i] + "\"");
      only_level = static_cast<int>(*level);
    } else {
      return Fail("unknown bench argument \"" + args[i] + "\"");
    }
  }
  // Without --level the suite covers levels 1 to 4. By default the twin stops at 3, so level 4 is
  // timed alone; --level 5 also runs alone unless --twin-to is 5 or more.
  const int low = only_level ? only_level : 1;
  const int high = only_level ? only_level : 4;

  QuietMachine machine;
  bool all_same = true;
  bool first = true;
  if (json) {
    std::cout << "{\"seed\":" << BENCH_SEED << ",\"runs\":[";
  } else {
    std::printf("seed %llu; the search, then the literal twin (levels 1 to %d); fastest of the"
                " runs in about a second\n",
                static_cast<unsigned long long>(BENCH_SEED), twin_to);
    std::printf("%-16s %5s %7s %-9s %10s %9s %12s %10s %9s %12s %7s\n", "position", "level",
                "value", "move", "evals", "seconds", "evals/s", "twin evals", "twin s",
                "twin evals/s", "ratio");
  }
  for (const BenchPosition& position : BenchPositions()) {
    for (int level = low; level <= high; ++level) {
      const TimedSearch fast = BenchSearch(position, level, SearchBestMove);
      std::optional<TimedSearch> twin;
      if (level <= twin_to) {
        twin = BenchSearch(position, level, twin::SearchBestMove);
        // A single mismatch keeps this false to the end, but the remaining positions are still run
        // and printed.
        all_same = all_same && fast.SameResult(*twin);
      }
      PrintBenchLine(position, level, fast, twin, json, first);
      first = false;
    }
  }
  // The JSON is closed before the disagreement is reported on the error stream, so standard output
  // holds a complete document either way.
  if (json) std::cout << "\n],\"same\":" << (all_same ? "true" : "false") << "}\n";
  if (!all_same) {
    std::cerr << "velmoran-engine: the search and the literal twin disagree\n";
    return 1;
  }
  return 0;
}

}  // namespace velmoran
