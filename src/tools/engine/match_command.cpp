// velmoran-engine match --levels A,B --games N [...]: the games, each fixed by the seed
// and its number, then the table of the two levels.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

#include "tools/engine/command_line.h"
#include "tools/engine/match.h"
#include "tools/engine/match_workers.h"
#include "tools/engine/tool_commands.h"

namespace velmoran {
namespace {

struct MatchOptions {
  MatchSettings settings;
  int threads = 1;
  std::string records;
  bool progress = false;
};

// Returns the first problem found, or an empty string when the options can be used. Later checks
// test that the error is still empty, so they do not replace an earlier message.
std::string ParseMatchOptions(const std::vector<std::string>& args, MatchOptions& o) {
  CommandArgs parsed = ReadCommandArgs(args, {"--progress"},
                                       {"--levels", "--games", "--seed", "--threads",
                                        "--max-rounds", "--records", "--king-assists"});
  if (!parsed.positional.empty() && parsed.error.empty())
    parsed.error = "unexpected argument \"" + parsed.positional.front() + "\"";
  const auto levels = parsed.values.find("--levels");
  if (levels == parsed.values.end()) {
    if (parsed.error.empty()) parsed.error = "match needs --levels A,B (each 1 to 9)";
  } else {
    const std::string& text = levels->second;
    const size_t comma = text.find(',');
    // For "2,3" the comma is at 1, giving "2" and "3". Without a comma the first part is the whole
    // text and the second has no value, so "2" alone is refused. In "2,3,4" the second part is
    // "3,4", which is not a whole number.
    const auto a = WholeNumber(std::string_view(text).substr(0, comma), 1, 9);
    const auto b = comma == std::string::npos
                       ? std::nullopt
                       : WholeNumber(std::string_view(text).substr(comma + 1), 1, 9);
    if ((!a || !b) && parsed.error.empty())
      parsed.error = "--levels must be two levels from 1 to 9 such as 2,3, not \"" + text + "\"";
    // Reading an absent value would be an error, so 1 stands in; the settings are not used once a
    // problem is returned.
    o.settings.level_a = a.value_or(1);
    o.settings.level_b = b.value_or(1);
  }
  if (!parsed.values.count("--games") && parsed.error.empty())
    parsed.error = "match needs --games N";
  o.settings.games = static_cast<int>(parsed.Number("--games", 1, 100000, 2));
  o.settings.seed = static_cast<uint64_t>(parsed.Number("--seed", 0, 999999999999999999, 1));
  // hardware_concurrency may return 0 when the count is unknown, and at least one worker is
  // needed.
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  o.threads = static_cast<int>(parsed.Number("--threads", 1, 256, cores));
  o.settings.max_rounds = static_cast<int>(parsed.Number("--max-rounds", 1, 30000, 200));
  o.settings.king_assists = parsed.KingAssistsOption().value_or(false);
  if (parsed.values.count("--records")) o.records = parsed.values["--records"];
  o.progress = parsed.Has("--progress");
  return parsed.error;
}

// "game 3: level 1 (WHITE) - level 2 (BLACK): BLACK wins, king captured, 17 rounds"
std::string GameLine(const MatchSettings& s, const MatchGame& g) {
  // Game numbers are shown from 1 while the index starts at 0. The levels are worked out from the
  // index again, as the game itself does not store them as numbers.
  const char* result = g.winner == 1 ? "WHITE wins" : g.winner == 2 ? "BLACK wins" : "draw";
  return "game " + std::to_string(g.index + 1) + ": level " +
         std::to_string(WhiteLevel(s, g.index)) + " (WHITE) - level " +
         std::to_string(BlackLevel(s, g.index)) + " (BLACK): " + result + ", " +
         MatchEndingName(g.ending) + ", " + std::to_string(g.rounds) + " rounds";
}

// Totals for one level over the whole match, in both colours. The seconds and moves are its own,
// but the rounds are those of the whole game.
struct LevelTally {
  int wins = 0, draws = 0, losses = 0;
  int as_white[3] = {0, 0, 0};  // wins, draws, losses
  int as_black[3] = {0, 0, 0};
  long rounds = 0;
  int moves = 0;
  double seconds = 0;
};

// The tally of one player of the match: level A (player 0) or level B (player 1).
LevelTally TallyFor(const std::vector<MatchGame>& games, int player) {
  LevelTally t;
  for (const MatchGame& g : games) {
    const bool a_is_white = g.index % 2 == 0;
    // Two yes-or-no facts that agree mean WHITE. For level B (player 1) in game index 1, both are
    // false, so B has WHITE there; in game index 0 they differ and B has BLACK.
    const Side side = (player == 0) == a_is_white ? Side::WHITE : Side::BLACK;
    // 0 is a win, 1 a draw and 2 a loss, the order of the colour arrays, so the same number picks
    // the total and the array entry.
    const int outcome = g.winner == 0 ? 1 : g.winner == SideNumber(side) ? 0 : 2;
    (outcome == 0 ? t.wins : outcome == 1 ? t.draws : t.losses) += 1;
    (side == Side::WHITE ? t.as_white : t.as_black)[outcome] += 1;
    t.rounds += g.rounds;
    t.moves += g.moves[side];
    t.seconds += g.seconds[side];
  }
  return t;
}

// "16", or "12 of 16" when games are missing.
std::string GamesText(const MatchSettings& s, const std::vector<MatchGame>& games) {
  const std::string all = std::to_string(s.games);
  return static_cast<int>(games.size()) == s.games ? all
                                                   : std::to_string(games.size()) + " of " + all;
}

// The table of the finished games.
void PrintTable(const MatchOptions& o, const std::vector<MatchGame>& games) {
  const MatchSettings& s = o.settings;
  // Used as a divisor below, so the table needs at least one finished game; RunMatchCommand prints
  // it only then.
  const double finished = static_cast<double>(games.size());
  std::printf(
      "match: level %d against level %d, %s games, seed %llu, at most %d rounds, "
      "KingAssists %s\n",
      s.level_a, s.level_b, GamesText(s, games).c_str(), static_cast<unsigned long long>(s.seed),
      s.max_rounds, s.king_assists ? "on" : "off");
  std::printf("%-8s %5s %5s %6s %6s %7s %11s %11s %7s %9s\n", "player", "wins", "draws", "losses",
              "points", "score", "as WHITE", "as BLACK", "rounds", "s/move");
  for (int player = 0; player < 2; ++player) {
    const LevelTally t = TallyFor(games, player);
    // A draw is worth half a point: 3 wins and 2 draws in 8 games make 4.0 points, a score of
    // 50.0%.
    const double points = t.wins + 0.5 * t.draws;
    char white[24], black[24], name[16];
    std::snprintf(white, sizeof white, "%d-%d-%d", t.as_white[0], t.as_white[1], t.as_white[2]);
    std::snprintf(black, sizeof black, "%d-%d-%d", t.as_black[0], t.as_black[1], t.as_black[2]);
    std::snprintf(name, sizeof name, "level %d", player == 0 ? s.level_a : s.level_b);
    // The score and the average rounds are taken over finished games, not over the games asked
    // for. A level that made no move shows 0 seconds a move instead of dividing by zero.
    std::printf("%-8s %5d %5d %6d %6.1f %6.1f%% %11s %11s %7.1f %9.4f\n", name, t.wins, t.draws,
                t.losses, points, 100.0 * points / finished, white, black,
                static_cast<double>(t.rounds) / finished, t.moves ? t.seconds / t.moves : 0.0);
  }
  // One counter for each MatchEnding value, indexed by its number. An ending added to the enum
  // needs MATCH_ENDINGS raised with it, or the count below would write past the array.
  int endings[MATCH_ENDINGS] = {};
  for (const MatchGame& g : games) ++endings[static_cast<int>(g.ending)];
  std::printf("endings:");
  for (int e = 0; e < MATCH_ENDINGS; ++e)
    std::printf("%s %s %d", e ? "," : "", MatchEndingName(static_cast<MatchEnding>(e)), endings[e]);
  std::printf("\n");
}

// "game 3 failed (its record DIR/game-0003.rec is a directory); games 5, 7 not played;
// 4 of 8 games finished"
std::string MissingGames(const MatchSettings& s, const MatchPlayed& played) {
  // Marks by index the games that finished or failed; those left unmarked were not played. The
  // indexes must lie below the number of games, as the vector is not range-checked.
  std::vector<bool> accounted(static_cast<size_t>(s.games), false);
  for (const MatchGame& g : played.games) accounted[static_cast<size_t>(g.index)] = true;
  std::string text;
  auto add = [&](const std::string& part) { text += (text.empty() ? "" : "; ") + part; };
  for (const MatchFailure& f : played.failures) {
    // A negative index marks a failure that belongs to no single game: its reason is given alone
    // and no game is marked.
    if (f.index >= 0) accounted[static_cast<size_t>(f.index)] = true;
    add(f.index < 0 ? f.why : "game " + std::to_string(f.index + 1) + " failed (" + f.why + ")");
  }
  std::string unplayed;
  int count = 0;
  for (int i = 0; i < s.games; ++i) {
    if (accounted[static_cast<size_t>(i)]) continue;
    // The count is raised after the test, so the separator is left out before the first number:
    // indexes 4 and 6 give "5, 7".
    unplayed += (count++ ? ", " : "") + std::to_string(i + 1);
  }
  if (count) add((count == 1 ? "game " : "games ") + unplayed + " not played");
  add(std::to_string(played.games.size()) + " of " + std::to_string(s.games) + " games finished");
  return text;
}

}  // namespace

// Returns 0 only when all the games asked for finished. Otherwise it still prints the finished
// games and their table before reporting what went wrong.
int RunMatchCommand(const std::vector<std::string>& args) {
  MatchOptions o;
  if (const std::string problem = ParseMatchOptions(args, o); !problem.empty())
    return Fail("match: " + problem);
  if (!o.records.empty()) {
    std::error_code ec;
    // Done before any game is played, so an unusable directory does not cost a whole match. The
    // second test catches a path that exists but is no directory.
    std::filesystem::create_directories(o.records, ec);
    if (ec || !std::filesystem::is_directory(o.records))
      return Fail("match: " + o.records + ": cannot be made a directory");
  }
  MatchRun run{o.settings, o.threads, o.records, nullptr};
  if (o.progress) {
    // Progress goes to the error stream, which keeps standard output to the final list and table.
    // The callback refers to the options by reference, so they must outlive the run.
    run.on_game = [&](const MatchGame& g) {
      std::cerr << GameLine(o.settings, g) << " (" << g.index + 1 << " of " << o.settings.games
                << ")\n";
    };
  }
  const MatchPlayed played = PlayMatchInWorkers(run);
  for (const MatchGame& g : played.games) std::printf("%s\n", GameLine(o.settings, g).c_str());
  // Without a finished game the averages in the table would divide by zero.
  if (!played.games.empty()) PrintTable(o, played.games);
  // Pushes the table out before a failure message can follow it.
  std::fflush(stdout);
  if (static_cast<int>(played.games.size()) == o.settings.games) return 0;
  return Fail("match: " + MissingGames(o.settings, played));
}

}  // namespace velmoran
