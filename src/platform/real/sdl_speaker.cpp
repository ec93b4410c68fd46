#include "platform/real/sdl_speaker.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>

#ifdef VELMORAN_HAVE_SDL2
#include <SDL.h>
#endif

namespace velmoran {
namespace {

// About two device buffers: the time from leaving the queue to being heard.
constexpr double kTailSeconds = 0.05;
// Sound this late by the clock is taken to be stuck in a stalled device.
constexpr double kStallSeconds = 0.5;

#ifdef VELMORAN_HAVE_SDL2
// Audio libraries may complain on stderr when there is no sound card; that would write
// over the game's screen, so they are hushed while the device is looked for.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
      dup2(null, STDERR_FILENO);
      close(null);
    }
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

 private:
  int saved_;
};

// The audio thread is born with these blocked, so that terminal signals always reach
// the main thread (the crash signals stay open: they belong to the thread that faults).
class AsyncSignalsBlocked {
 public:
  AsyncSignalsBlocked() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGQUIT, SIGTSTP, SIGCONT, SIGPIPE}) {
      sigaddset(&set, sig);
    }
    pthread_sigmask(SIG_BLOCK, &set, &saved_);
  }
  ~AsyncSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

 private:
  sigset_t saved_;
};

uint32_t OpenDevice(int& sample_rate) {
  QuietStderr quiet;
  AsyncSignalsBlocked blocked;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;       // about 12 ms a buffer: a tone starts when it is asked for
  want.callback = nullptr;  // a queue device
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  sample_rate = have.freq;
  // Left paused: the speaker starts at rest.
  return device;
}
#endif

}  // namespace

bool SdlSpeaker::BuiltWithSdl() {
#ifdef VELMORAN_HAVE_SDL2
  return true;
#else
  return false;
#endif
}

SdlSpeaker::SdlSpeaker() {
#ifdef VELMORAN_HAVE_SDL2
  int rate = wave_.SampleRate;
  device_ = OpenDevice(rate);
  wave_.SampleRate = rate;
  if (device_ != 0) {
    SDL_LockAudioDevice(device_);
    resting_ = true;
  }
#endif
}

SdlSpeaker::~SdlSpeaker() {
#ifdef VELMORAN_HAVE_SDL2
  if (device_ != 0) {
    // The last buffers handed over are still to be heard (a closing tune's last note).
    const double tail = std::clamp(clock_end_ + kTailSeconds - SilentNow(), 0.0, kTailSeconds);
    if (tail > 0) SDL_Delay(static_cast<uint32_t>(tail * 1000));
    // The audio thread must get the lock to see that it is to end.
    if (resting_) SDL_UnlockAudioDevice(device_);
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
#endif
}

double SdlSpeaker::SilentNow() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void SdlSpeaker::Queue(const SoundSegment& segment) {
  if (segment.Seconds <= 0) return;
  clock_end_ = std::max(clock_end_, SilentNow()) + segment.Seconds;
#ifdef VELMORAN_HAVE_SDL2
  if (device_ != 0) {
    samples_.clear();
    RenderSegment(wave_, segment, samples_);
    if (!samples_.empty()) {
      SDL_QueueAudio(device_, samples_.data(),
                     static_cast<uint32_t>(samples_.size() * sizeof(int16_t)));
    }
    Wake();
  }
#endif
}

void SdlSpeaker::Wake() {
#ifdef VELMORAN_HAVE_SDL2
  if (!resting_) return;
  resting_ = false;
  if (!stalled_) SDL_PauseAudioDevice(device_, 0);
  SDL_UnlockAudioDevice(device_);
#endif
}

void SdlSpeaker::Rest() {
#ifdef VELMORAN_HAVE_SDL2
  if (device_ == 0 || resting_) return;
  // The last buffers leave the queue some time before they are heard.
  if (SDL_GetQueuedAudioSize(device_) > 0 || SilentNow() < clock_end_ + kTailSeconds) return;
  SDL_PauseAudioDevice(device_, 1);
  SDL_LockAudioDevice(device_);
  resting_ = true;
#endif
}

double SdlSpeaker::QueuedSeconds() {
  const double by_clock = clock_end_ - SilentNow();
#ifdef VELMORAN_HAVE_SDL2
  if (device_ != 0) {
    // Every segment is handed over when it is queued, so the device's queue is all.
    const double queued =
        SDL_GetQueuedAudioSize(device_) / (sizeof(int16_t) * static_cast<double>(wave_.SampleRate));
    if (queued > 0 && by_clock < -kStallSeconds) {
      SDL_ClearQueuedAudio(device_);
      return 0;
    }
    return queued;
  }
#endif
  return std::max(0.0, by_clock);
}

void SdlSpeaker::Stall(bool stalled) {
  stalled_ = stalled;
#ifdef VELMORAN_HAVE_SDL2
  if (device_ != 0 && !resting_) SDL_PauseAudioDevice(device_, stalled ? 1 : 0);
#endif
}

}  // namespace velmoran
