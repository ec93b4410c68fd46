#pragma once
// velmoran-engine protocol as a child process with pipes both ways, for the protocol
// tests: a command goes in as a line, its answer comes back up to the blank line.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmoran::testing {

class EngineProcess {
 public:
  // The engine with `args`, in `directory` when one is given.
  explicit EngineProcess(std::vector<std::string> args = {"protocol"},
                         const std::string& directory = "") {
    signal(SIGPIPE, SIG_IGN);  // a write to an engine that ended fails instead
    int to_child[2], from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork");
    if (pid_ == 0) {
      dup2(to_child[0], 0);
      dup2(from_child[1], 1);
      close(to_child[0]);
      close(to_child[1]);
      close(from_child[0]);
      close(from_child[1]);
      if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(126);
      std::vector<char*> argv;
      std::string binary = VELMORAN_ENGINE_BINARY;
      argv.push_back(binary.data());
      for (std::string& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(binary.c_str(), argv.data());
      _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    in_ = to_child[1];
    out_ = from_child[0];
  }
  EngineProcess(const EngineProcess&) = delete;
  EngineProcess& operator=(const EngineProcess&) = delete;
  ~EngineProcess() {
    CloseInput();
    if (out_ >= 0) close(out_);
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  // Sends one line (the newline is added) and returns the answer up to, not including,
  // the blank line that ends it. Throws when no answer comes within the time.
  std::string Ask(const std::string& line, double seconds = 120) {
    Send(line + "\n");
    return ReadAnswer(seconds);
  }
  void Send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = write(in_, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw std::runtime_error("the engine stopped reading");
      done += static_cast<size_t>(n);
    }
  }
  std::string ReadAnswer(double seconds = 120) {
    const auto deadline = Deadline(seconds);
    for (;;) {
      const size_t end = buffer_.find("\n\n");
      if (end != std::string::npos) {
        std::string answer = buffer_.substr(0, end);
        buffer_.erase(0, end + 2);
        return answer;
      }
      if (!ReadMore(deadline)) throw std::runtime_error("no answer; got \"" + buffer_ + "\"");
    }
  }
  void CloseInput() {
    if (in_ >= 0) close(in_);
    in_ = -1;
  }
  pid_t Pid() const { return pid_; }
  // Everything the engine writes until it ends, and its exit status.
  int WaitForExit(std::string& rest, double seconds = 30) {
    const auto deadline = Deadline(seconds);
    while (ReadMore(deadline)) {
    }
    rest = buffer_;
    buffer_.clear();
    int status = 0;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  static std::chrono::steady_clock::time_point Deadline(double seconds) {
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
               std::chrono::duration<double>(seconds));
  }
  bool ReadMore(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    char chunk[4096];
    const ssize_t n = read(out_, chunk, sizeof chunk);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  bool reaped_ = false;
  std::string buffer_;
};

}  // namespace velmoran::testing
