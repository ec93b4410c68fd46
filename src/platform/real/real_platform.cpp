#include "platform/real/real_platform.h"

#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/real/curses_terminal.h"
#include "platform/real/disk_files.h"
#include "platform/real/sdl_speaker.h"
#include "platform/real/signal_guard.h"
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

class RealMachine : public RealPlatform {
 public:
  RealMachine() {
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
      std::exit(1);
    }
    std::atexit(GiveBackAtExit);
    live_ = this;
  }

  ~RealMachine() override {
    live_ = nullptr;
    terminal_.reset();
    speaker_.reset();
    real::RemoveSignalHandlers();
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
