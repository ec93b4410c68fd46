// velmoran-engine match --levels A,B --games N [...]: the games spread over worker
// processes (the game's search works on the one game-state record of its process), each
// game fixed by the seed and its number, the results gathered in game order.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "tools/engine/command_line.h"
#include "tools/engine/match.h"
#include "tools/engine/tool_commands.h"

namespace velmoran {
namespace {

struct MatchOptions {
  MatchSettings settings;
  int threads = 1;
  std::string records;
  bool progress = false;
};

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
    const auto a = WholeNumber(std::string_view(text).substr(0, comma), 1, 9);
    const auto b = comma == std::string::npos
                       ? std::nullopt
                       : WholeNumber(std::string_view(text).substr(comma + 1), 1, 9);
    if ((!a || !b) && parsed.error.empty())
      parsed.error = "--levels must be two levels from 1 to 9 such as 2,3, not \"" + text + "\"";
    o.settings.level_a = a.value_or(1);
    o.settings.level_b = b.value_or(1);
  }
  if (!parsed.values.count("--games") && parsed.error.empty())
    parsed.error = "match needs --games N";
  o.settings.games = static_cast<int>(parsed.Number("--games", 1, 100000, 2));
  o.settings.seed = static_cast<uint64_t>(parsed.Number("--seed", 0, 999999999999999999, 1));
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  o.threads = static_cast<int>(parsed.Number("--threads", 1, 256, cores));
  o.settings.max_rounds = static_cast<int>(parsed.Number("--max-rounds", 1, 30000, 200));
  o.settings.king_assists = parsed.KingAssistsOption().value_or(false);
  if (parsed.values.count("--records")) o.records = parsed.values["--records"];
  o.progress = parsed.Has("--progress");
  return parsed.error;
}

// One line a game: index winner ending rounds, then moves and seconds of WHITE and BLACK.
std::string ResultLine(const MatchGame& g) {
  char line[160];
  std::snprintf(line, sizeof line, "%d %d %d %d %d %.9f %d %.9f\n", g.index, g.winner,
                static_cast<int>(g.ending), g.rounds, g.moves[1], g.seconds[1], g.moves[2],
                g.seconds[2]);
  return line;
}

bool ParseResultLine(const std::string& line, MatchGame& g) {
  int ending = 0;
  std::istringstream in(line);
  if (!(in >> g.index >> g.winner >> ending >> g.rounds >> g.moves[1] >> g.seconds[1] >>
        g.moves[2] >> g.seconds[2]))
    return false;
  g.ending = static_cast<MatchEnding>(ending);
  return ending >= 0 && ending < MATCH_ENDINGS;
}

std::string RecordPath(const std::string& dir, int index) {
  char name[32];
  std::snprintf(name, sizeof name, "game-%04d.rec", index + 1);
  return (std::filesystem::path(dir) / name).string();
}

bool WriteAllBytes(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// A worker: games worker, worker + workers, ... of the match, one result line each.
[[noreturn]] void RunWorker(const MatchOptions& o, int worker, int workers, int fd) {
  for (int index = worker; index < o.settings.games; index += workers) {
    const MatchGame game = PlayMatchGame(o.settings, index);
    if (!o.records.empty()) {
      std::ofstream out(RecordPath(o.records, index), std::ios::binary);
      out << WriteGameRecord(game.record);
      if (!out) _exit(3);
    }
    if (!WriteAllBytes(fd, ResultLine(game))) _exit(4);
  }
  _exit(0);
}

struct Worker {
  pid_t pid = -1;
  int fd = -1;
  std::string pending;
};

void Progress(const MatchOptions& o, const MatchGame& g) {
  const MatchSettings& s = o.settings;
  std::cerr << "game " << g.index + 1 << "/" << s.games << ": level " << WhiteLevel(s, g.index)
            << " (WHITE) - level " << BlackLevel(s, g.index) << " (BLACK): "
            << (g.winner == 1   ? "WHITE wins"
                : g.winner == 2 ? "BLACK wins"
                                : "draw")
            << ", " << MatchEndingName(g.ending) << ", " << g.rounds << " rounds\n";
}

// Starts the workers and gathers every game's result; an error text when a worker fails.
std::string PlayAllGames(const MatchOptions& o, std::vector<MatchGame>& games) {
  const int workers = std::min(o.threads, o.settings.games);
  std::vector<Worker> pool(static_cast<size_t>(workers));
  std::cout.flush();
  std::cerr.flush();
  for (int w = 0; w < workers; ++w) {
    int fds[2];
    if (pipe(fds) != 0) return "cannot make a pipe for a worker";
    const pid_t pid = fork();
    if (pid < 0) return "cannot start a worker";
    if (pid == 0) {
      close(fds[0]);
      for (int v = 0; v < w; ++v) close(pool[static_cast<size_t>(v)].fd);
      RunWorker(o, w, workers, fds[1]);
    }
    close(fds[1]);
    pool[static_cast<size_t>(w)] = {pid, fds[0], ""};
  }
  std::vector<bool> seen(static_cast<size_t>(o.settings.games), false);
  int open_workers = workers;
  while (open_workers > 0) {
    std::vector<pollfd> polls;
    for (const Worker& w : pool)
      if (w.fd >= 0) polls.push_back({w.fd, POLLIN, 0});
    if (poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) return "poll failed";
    for (Worker& w : pool) {
      bool ready = false;
      for (const pollfd& p : polls)
        if (p.fd == w.fd && p.revents != 0) ready = true;
      if (!ready) continue;
      char buffer[4096];
      const ssize_t n = read(w.fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        close(w.fd);
        w.fd = -1;
        --open_workers;
        continue;
      }
      w.pending.append(buffer, static_cast<size_t>(n));
      for (size_t end; (end = w.pending.find('\n')) != std::string::npos;) {
        MatchGame g;
        const bool ok = ParseResultLine(w.pending.substr(0, end), g);
        w.pending.erase(0, end + 1);
        if (!ok || g.index < 0 || g.index >= o.settings.games) continue;
        seen[static_cast<size_t>(g.index)] = true;
        games[static_cast<size_t>(g.index)] = g;
        if (o.progress) Progress(o, g);
      }
    }
  }
  bool failed = false;
  for (const Worker& w : pool) {
    int status = 0;
    waitpid(w.pid, &status, 0);
    failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  }
  for (bool s : seen) failed = failed || !s;
  if (failed)
    return o.records.empty() ? "a worker failed"
                             : "a worker failed (can it write to " + o.records + "?)";
  return "";
}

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
    const int side = (player == 0) == a_is_white ? 1 : 2;
    const int outcome = g.winner == 0 ? 1 : g.winner == side ? 0 : 2;
    (outcome == 0 ? t.wins : outcome == 1 ? t.draws : t.losses) += 1;
    (side == 1 ? t.as_white : t.as_black)[outcome] += 1;
    t.rounds += g.rounds;
    t.moves += g.moves[side];
    t.seconds += g.seconds[side];
  }
  return t;
}

void PrintTable(const MatchOptions& o, const std::vector<MatchGame>& games) {
  const MatchSettings& s = o.settings;
  std::printf(
      "match: level %d against level %d, %d games, seed %llu, at most %d rounds, "
      "KingAssists %s\n",
      s.level_a, s.level_b, s.games, static_cast<unsigned long long>(s.seed), s.max_rounds,
      s.king_assists ? "on" : "off");
  std::printf("%-8s %5s %5s %6s %6s %7s %11s %11s %7s %9s\n", "player", "wins", "draws", "losses",
              "points", "score", "as WHITE", "as BLACK", "rounds", "s/move");
  for (int player = 0; player < 2; ++player) {
    const LevelTally t = TallyFor(games, player);
    const double points = t.wins + 0.5 * t.draws;
    char white[24], black[24], name[16];
    std::snprintf(white, sizeof white, "%d-%d-%d", t.as_white[0], t.as_white[1], t.as_white[2]);
    std::snprintf(black, sizeof black, "%d-%d-%d", t.as_black[0], t.as_black[1], t.as_black[2]);
    std::snprintf(name, sizeof name, "level %d", player == 0 ? s.level_a : s.level_b);
    std::printf("%-8s %5d %5d %6d %6.1f %6.1f%% %11s %11s %7.1f %9.4f\n", name, t.wins, t.draws,
                t.losses, points, 100.0 * points / s.games, white, black,
                static_cast<double>(t.rounds) / s.games, t.moves ? t.seconds / t.moves : 0.0);
  }
  int endings[MATCH_ENDINGS] = {};
  for (const MatchGame& g : games) ++endings[static_cast<int>(g.ending)];
  std::printf("endings:");
  for (int e = 0; e < MATCH_ENDINGS; ++e)
    std::printf("%s %s %d", e ? "," : "", MatchEndingName(static_cast<MatchEnding>(e)), endings[e]);
  std::printf("\n");
}

}  // namespace

int RunMatchCommand(const std::vector<std::string>& args) {
  MatchOptions o;
  if (const std::string problem = ParseMatchOptions(args, o); !problem.empty())
    return Fail("match: " + problem);
  if (!o.records.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.records, ec);
    if (ec || !std::filesystem::is_directory(o.records))
      return Fail("match: " + o.records + ": cannot be made a directory");
  }
  std::vector<MatchGame> games(static_cast<size_t>(o.settings.games));
  if (const std::string problem = PlayAllGames(o, games); !problem.empty())
    return Fail("match: " + problem);
  for (const MatchGame& g : games) {
    const MatchSettings& s = o.settings;
    std::printf("game %d: level %d (WHITE) - level %d (BLACK): %s, %s, %d rounds\n", g.index + 1,
                WhiteLevel(s, g.index), BlackLevel(s, g.index),
                g.winner == 1   ? "WHITE wins"
                : g.winner == 2 ? "BLACK wins"
                                : "draw",
                MatchEndingName(g.ending), g.rounds);
  }
  PrintTable(o, games);
  return 0;
}

}  // namespace velmoran
