// The games of a match played by worker processes. The game's search works on the one
// game-state record of its process, so every worker is a process of its own: forked with
// the match's settings, it plays games worker, worker + workers, ... and sends one line
// a game back through a pipe.
#include "tools/engine/match_workers.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "tools/engine/tool_files.h"

namespace velmoran {
namespace {

// One line a game: index winner ending rounds, then moves and seconds of WHITE and BLACK.
std::string ResultLine(const MatchGame& g) {
  char line[160];
  std::snprintf(line, sizeof line, "%d %d %d %d %d %.9f %d %.9f\n", g.index, g.winner,
                static_cast<int>(g.ending), g.rounds, g.moves[Side::WHITE], g.seconds[Side::WHITE],
                g.moves[Side::BLACK], g.seconds[Side::BLACK]);
  return line;
}

bool ParseResultLine(const std::string& line, MatchGame& g) {
  int ending = 0;
  std::istringstream in(line);
  if (!(in >> g.index >> g.winner >> ending >> g.rounds >> g.moves[Side::WHITE] >>
        g.seconds[Side::WHITE] >> g.moves[Side::BLACK] >> g.seconds[Side::BLACK]))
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

// A worker that cannot go on says why in a line of its own: "! reason".
constexpr char kFailureMark = '!';

// A worker ends with the match: killed when the match process ends, however it ends,
// and at once if it ended before this was set up.
void EndWithParent(pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(5);
}

// A worker: games worker, worker + workers, ... of the match, one result line each.
[[noreturn]] void RunWorker(const MatchRun& run, int worker, int workers, int fd) {
  for (int index = worker; index < run.settings.games; index += workers) {
    const MatchGame game = PlayMatchGame(run.settings, index);
    if (!run.records.empty()) {
      const std::string path = MatchRecordPath(run.records, index);
      std::string error;
      if (!WriteToolFile(path, WriteGameRecord(game.record), error)) {
        WriteAllBytes(fd,
                      std::string(1, kFailureMark) + " its record " + path + " " + error + "\n");
        _exit(3);
      }
    }
    if (!WriteAllBytes(fd, ResultLine(game))) _exit(4);
  }
  _exit(0);
}

struct Worker {
  int number = 0;
  pid_t pid = -1;
  int fd = -1;
  std::string pending;
  std::string failure;  // what the worker said before it stopped
};

// The results a worker has sent so far, each game's in its place.
void TakeResults(Worker& w, const MatchRun& run, std::vector<MatchGame>& games,
                 std::vector<bool>& seen) {
  for (size_t end; (end = w.pending.find('\n')) != std::string::npos;) {
    const std::string line = w.pending.substr(0, end);
    w.pending.erase(0, end + 1);
    if (!line.empty() && line.front() == kFailureMark) {
      w.failure = line.substr(std::min<size_t>(2, line.size()));
      continue;
    }
    MatchGame g;
    const bool ok = ParseResultLine(line, g);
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

// Why a worker that ended did not finish its games, or "" when it finished them.
std::string WorkerFailure(const Worker& w) {
  int status = 0;
  if (waitpid(w.pid, &status, 0) != w.pid) return "its worker was lost";
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  if (!w.failure.empty()) return w.failure;
  if (WIFSIGNALED(status))
    return "its worker was killed by signal " + std::to_string(WTERMSIG(status)) + " (" +
           strsignal(WTERMSIG(status)) + ")";
  if (WIFEXITED(status) && WEXITSTATUS(status) == 4) return "its worker could not send the result";
  return "its worker stopped with status " +
         std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

// The failed workers' lines: the first game each did not finish, and why.
std::vector<MatchFailure> Failures(const std::vector<Worker>& pool, int workers, int games,
                                   const std::vector<bool>& seen) {
  std::vector<MatchFailure> out;
  for (const Worker& w : pool) {
    const std::string why = WorkerFailure(w);
    int stopped = w.number;
    while (stopped < games && seen[static_cast<size_t>(stopped)]) stopped += workers;
    if (stopped >= games) continue;  // every game sent: a failure after them loses nothing
    out.push_back({stopped, why.empty() ? "its worker ended without it" : why});
  }
  return out;
}

}  // namespace

std::string MatchRecordPath(const std::string& dir, int index) {
  char name[32];
  std::snprintf(name, sizeof name, "game-%04d.rec", index + 1);
  return (std::filesystem::path(dir) / name).string();
}

MatchPlayed PlayMatchInWorkers(const MatchRun& run) {
  const int workers = std::max(1, std::min(run.workers, run.settings.games));
  std::vector<MatchGame> games(static_cast<size_t>(run.settings.games));
  std::vector<Worker> pool;
  std::cout.flush();
  std::cerr.flush();
  const pid_t parent = getpid();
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
      EndWithParent(parent);
      close(fds[0]);
      for (const Worker& other : pool) close(other.fd);
      RunWorker(run, w, workers, fds[1]);
    }
    close(fds[1]);
    pool.push_back({w, pid, fds[0], "", ""});
  }
  std::vector<bool> seen(games.size(), false);
  for (size_t open = pool.size(); open > 0;) {
    std::vector<pollfd> polls;
    for (const Worker& w : pool)
      if (w.fd >= 0) polls.push_back({w.fd, POLLIN, 0});
    if (poll(polls.data(), polls.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (Worker& w : pool) {
      const bool ready = std::any_of(polls.begin(), polls.end(), [&](const pollfd& p) {
        return p.fd == w.fd && p.revents != 0;
      });
      if (!ready) continue;
      if (ReadWorker(w)) {
        TakeResults(w, run, games, seen);
      } else {
        TakeResults(w, run, games, seen);
        --open;
      }
    }
  }
  MatchPlayed played;
  played.failures = Failures(pool, workers, run.settings.games, seen);
  if (static_cast<int>(pool.size()) < workers)
    played.failures.push_back({-1, "only " + std::to_string(pool.size()) + " of " +
                                       std::to_string(workers) + " workers could be started"});
  for (size_t i = 0; i < games.size(); ++i)
    if (seen[i]) played.games.push_back(games[i]);
  return played;
}

}  // namespace velmoran
