// The games of a match played by worker processes. The game's search works on the one
// game-state record of its process, so every worker is a process of its own: forked with
// the match's settings, it plays games worker, worker + workers, ... and sends one line
// a game back through a pipe.
#include "tools/engine/match_workers.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace velmoran {
namespace {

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
[[noreturn]] void RunWorker(const MatchRun& run, int worker, int workers, int fd) {
  for (int index = worker; index < run.settings.games; index += workers) {
    const MatchGame game = PlayMatchGame(run.settings, index);
    if (!run.records.empty()) {
      std::ofstream out(MatchRecordPath(run.records, index), std::ios::binary);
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

// The results a worker has sent so far, each game's in its place.
void TakeResults(Worker& w, const MatchRun& run, std::vector<MatchGame>& games,
                 std::vector<bool>& seen) {
  for (size_t end; (end = w.pending.find('\n')) != std::string::npos;) {
    MatchGame g;
    const bool ok = ParseResultLine(w.pending.substr(0, end), g);
    w.pending.erase(0, end + 1);
    if (!ok || g.index < 0 || g.index >= run.settings.games) continue;
    seen[static_cast<size_t>(g.index)] = true;
    games[static_cast<size_t>(g.index)] = g;
    if (run.on_game) run.on_game(g);
  }
}

// Reads what a ready worker wrote; false once it has closed its end.
bool ReadWorker(Worker& w) {
  char buffer[4096];
  ssize_t n;
  do {
    n = read(w.fd, buffer, sizeof buffer);
  } while (n < 0 && errno == EINTR);
  if (n <= 0) {
    close(w.fd);
    w.fd = -1;
    return false;
  }
  w.pending.append(buffer, static_cast<size_t>(n));
  return true;
}

// Every worker's exit status, once all have ended: true when all succeeded.
bool AllSucceeded(const std::vector<Worker>& pool) {
  bool ok = true;
  for (const Worker& w : pool) {
    int status = 0;
    waitpid(w.pid, &status, 0);
    ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  return ok;
}

}  // namespace

std::string MatchRecordPath(const std::string& dir, int index) {
  char name[32];
  std::snprintf(name, sizeof name, "game-%04d.rec", index + 1);
  return (std::filesystem::path(dir) / name).string();
}

std::string PlayMatchInWorkers(const MatchRun& run, std::vector<MatchGame>& games) {
  const int workers = std::max(1, std::min(run.workers, run.settings.games));
  games.assign(static_cast<size_t>(run.settings.games), MatchGame{});
  std::vector<Worker> pool;
  std::cout.flush();
  std::cerr.flush();
  for (int w = 0; w < workers; ++w) {
    int fds[2];
    if (pipe(fds) != 0) break;
    const pid_t pid = fork();
    if (pid < 0) {
      close(fds[0]);
      close(fds[1]);
      break;
    }
    if (pid == 0) {
      close(fds[0]);
      for (const Worker& other : pool) close(other.fd);
      RunWorker(run, w, workers, fds[1]);
    }
    close(fds[1]);
    pool.push_back({pid, fds[0], ""});
  }
  const bool all_started = static_cast<int>(pool.size()) == workers;
  std::vector<bool> seen(games.size(), false);
  for (size_t open = pool.size(); open > 0;) {
    std::vector<pollfd> polls;
    for (const Worker& w : pool)
      if (w.fd >= 0) polls.push_back({w.fd, POLLIN, 0});
    if (poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) return "poll failed";
    for (Worker& w : pool) {
      const bool ready = std::any_of(polls.begin(), polls.end(), [&](const pollfd& p) {
        return p.fd == w.fd && p.revents != 0;
      });
      if (!ready) continue;
      if (ReadWorker(w)) {
        TakeResults(w, run, games, seen);
      } else {
        --open;
      }
    }
  }
  const bool ok = AllSucceeded(pool);
  if (!all_started) return "cannot start the workers";
  if (!ok || std::find(seen.begin(), seen.end(), false) != seen.end())
    return run.records.empty() ? "a worker failed"
                               : "a worker failed (can it write to " + run.records + "?)";
  return "";
}

}  // namespace velmoran
