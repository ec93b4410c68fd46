#include "platform/real/real_platform.h"

#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/real/curses_terminal.h"
#include "platform/real/directory_lock.h"
#include "platform/real/disk_files.h"
#include "platform/real/game_directory.h"
#include "platform/real/processor_limits.h"
#include "platform/real/sdl_speaker.h"
#include "platform/real/signal_guard.h"
#include "platform/real/terminal_description.h"
#include "platform/real/wall_clock.h"

namespace velmoran {
namespace {

// Code page 437 goes out as Unicode, which needs a UTF-8 locale.
void UseUtf8Locale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0) return;
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) std::setlocale(LC_CTYPE, "C.utf8");
}

// Exit statuses of a start that cannot go on.
constexpr int kCannotUseTerminal = 1;
constexpr int kAnotherGameHere = 1;
constexpr int kCannotPlaceCursor = 2;

// Before anything else: a terminal that cannot place the cursor would show the game as a
// stream of text, so the program says so and ends.
void RequireCursorAddressing() {
  std::string term;
  if (real::CanPlaceCursor(term)) return;
  std::fprintf(stderr,
               "velmoran: the terminal \"%s\" cannot place the cursor, so the game cannot "
               "be drawn on it; start velmoran in a full-screen terminal (TERM=xterm-256color, "
               "for example).\n",
               term.c_str());
  std::exit(kCannotPlaceCursor);
}

// Two games in one directory would resume the same saved game and overwrite each
// other's tallies: the second says so and ends before it touches any file.
std::optional<DirectoryLock> LockGameDirectory() {
  std::optional<DirectoryLock> lock;
  if (!EnterGameDirectory(lock, stderr)) std::exit(kAnotherGameHere);
  return lock;
}

class RealMachine : public RealPlatform {
 public:
  RealMachine() : lock_((RequireCursorAddressing(), LockGameDirectory())) {
    UseUtf8Locale();
    // The audio libraries start before the terminal is taken, so that anything they
    // might print cannot land on the game's screen.
    speaker_ = std::make_unique<SdlSpeaker>();
    // Before the terminal library, which then leaves these signals to us.
    real::InstallSignalHandlers();
    terminal_ = CursesTerminal::Open();
    if (!terminal_) {
      real::RemoveSignalHandlers();
      std::fputs("velmoran: this terminal cannot be used (is TERM set?)\n", stderr);
      std::exit(kCannotUseTerminal);
    }
    std::atexit(GiveBackAtExit);
    live_ = this;
    // Work beside the game's own thread keeps to the cores and the time it may have.
    sys::MeasureProcessorsWith(real::MeasureProcessors);
  }

  ~RealMachine() override {
    sys::MeasureProcessorsWith(nullptr);
    live_ = nullptr;
    terminal_.reset();
    speaker_.reset();
    real::RemoveSignalHandlers();
    // With the terminal given back, where the player can read it.
    if (const std::string report = files_.FailureReport(); !report.empty()) {
      std::fprintf(stderr, "%s\n", report.c_str());
    }
  }

  Devices AsDevices() override {
    return Devices{&clock_, terminal_.get(), speaker_.get(), &files_};
  }

 private:
  // A program that calls exit() on its way out still gets its terminal back.
  static void GiveBackAtExit() {
    if (live_ != nullptr && live_->terminal_) live_->terminal_->Close();
  }

  static inline RealMachine* live_ = nullptr;
  std::optional<DirectoryLock> lock_;
  WallClock clock_;
  std::unique_ptr<SdlSpeaker> speaker_;
  std::unique_ptr<CursesTerminal> terminal_;
  DiskFiles files_;
};

}  // namespace

std::unique_ptr<RealPlatform> RealPlatform::Start() {
  return std::make_unique<RealMachine>();
}

}  // namespace velmoran
