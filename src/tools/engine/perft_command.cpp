// velmoran-engine perft FILE|--initial --depth N [--divide] [--json]: move sequences
// counted by the game's move generator.
#include <chrono>
#include <cstdio>
#include <iostream>

#include "play/working_levels.h"
#include "tools/engine/command_line.h"
#include "tools/engine/tool_commands.h"
#include "tools/engine/view_orientation.h"

namespace velmoran {
namespace {

// From the initial position depth 5 takes seconds, depth 6 minutes.
constexpr long long PERFT_PROGRESS_DEPTH = 6;

}  // namespace

int RunPerftCommand(const std::vector<std::string>& args) {
  CommandArgs parsed =
      ReadCommandArgs(args, {"--initial", "--divide", "--json"},
                      {"--depth", "--coords", "--king-assists", "--home-row", "--game", "--move"});
  const Coords coords = parsed.CoordsOption(Coords::Algebraic);
  const long long depth = parsed.Number("--depth", 1, PERFT_MAX_DEPTH, 0);
  if (parsed.error.empty() && depth == 0)
    parsed.error = "perft needs --depth N (1 to " + std::to_string(PERFT_MAX_DEPTH) + ")";
  if (!parsed.error.empty()) return Fail("perft: " + parsed.error);
  if (const std::string problem = SetUpPosition(parsed, "perft"); !problem.empty())
    return Fail(problem);
  const bool json = parsed.Has("--json");
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  // Deep counts take minutes to years: each first move's end is told on stderr, with
  // the time the rest will take at that pace, so that a user can judge and stop it.
  auto progress = [&](size_t done, size_t of) {
    const double spent = elapsed();
    std::fprintf(stderr, "perft: %zu of %zu first moves counted, %.1f s, about %.0f s to go\n",
                 done, of, spent,
                 spent / static_cast<double>(done) * static_cast<double>(of - done));
  };
  std::vector<PerftBranch> branches = depth >= PERFT_PROGRESS_DEPTH
                                          ? PerftDivide(static_cast<int>(depth), progress)
                                          : PerftDivide(static_cast<int>(depth));
  uint64_t total = 0;
  for (const PerftBranch& b : branches) total += b.count;
  if (!parsed.Has("--divide")) branches.clear();
  const double seconds = elapsed();
  char time_text[32];
  std::snprintf(time_text, sizeof time_text, "%.3f", seconds);
  if (json) {
    std::cout << "{\"depth\":" << depth << ",\"nodes\":" << total;
    if (parsed.Has("--divide")) {
      std::cout << ",\"divide\":[";
      for (size_t i = 0; i < branches.size(); ++i)
        std::cout << (i ? "," : "") << "{\"move\":\""
                  << MoveNotation(branches[i].move, coords, ViewScreenRows())
                  << "\",\"nodes\":" << branches[i].count << '}';
      std::cout << ']';
    }
    std::cout << ",\"seconds\":" << time_text << "}\n";
    return 0;
  }
  for (const PerftBranch& b : branches)
    std::cout << MoveNotation(b.move, coords, ViewScreenRows()) << ' ' << b.count << '\n';
  if (!branches.empty()) std::cout << "moves " << branches.size() << '\n';
  std::cout << "depth " << depth << " nodes " << total << '\n' << "seconds " << time_text << '\n';
  return 0;
}

}  // namespace velmoran
