#include "platform/web/web_platform.h"

#include <emscripten/emscripten.h>
#include <emscripten/threading.h>

#include <atomic>

#include "platform/key_codes.h"
#include "platform/real/wall_clock.h"
#include "platform/web/web_files.h"
#include "platform/web/web_speaker.h"
#include "platform/web/web_terminal.h"

namespace velmoran {
namespace {

// The terminal the page's thread talks to; set while the game runs.
std::atomic<WebTerminal*> live_terminal{nullptr};

class WebMachine : public WebPlatform {
 public:
  WebMachine() { live_terminal = &terminal_; }
  ~WebMachine() override { live_terminal = nullptr; }

  Devices AsDevices() override { return Devices{&clock_, &terminal_, &speaker_, &files_}; }

  void Ended(int status) override {
    MAIN_THREAD_ASYNC_EM_ASM({ Module.velmoranPage.ended($0); }, status);
  }

 private:
  WallClock clock_;
  WebTerminal terminal_;
  WebSpeaker speaker_;
  WebFiles files_;
};

void Deliver(InputEvent event) {
  if (WebTerminal* terminal = live_terminal.load()) terminal->Push(std::move(event));
}

}  // namespace

std::unique_ptr<WebPlatform> WebPlatform::Start() { return std::make_unique<WebMachine>(); }

}  // namespace velmoran

// What the page's thread calls.
extern "C" {

// A key: an ordinary character (second < 0) or an extended key (first 0, second the
// scan code).
EMSCRIPTEN_KEEPALIVE void velmoran_web_key(int first, int second) {
  velmoran::InputEvent event;
  event.kind = velmoran::InputEvent::Kind::Key;
  event.key = second < 0 ? std::string(1, static_cast<char>(first))
                         : velmoran::ExtendedKey(second);
  velmoran::Deliver(std::move(event));
}

// A mouse report on the driver's 640 x 200 grid.
EMSCRIPTEN_KEEPALIVE void velmoran_web_mouse(int x, int y, int buttons) {
  velmoran::InputEvent event;
  event.kind = velmoran::InputEvent::Kind::Mouse;
  event.mouse = velmoran::MouseReport{x, y, buttons};
  velmoran::Deliver(std::move(event));
}

// The latest frame when it is newer than `revision`, else null. Only the page's thread
// calls this, so one copy serves it.
EMSCRIPTEN_KEEPALIVE const velmoran::WebFrame* velmoran_web_frame(uint32_t revision) {
  static velmoran::WebFrame frame;
  velmoran::WebTerminal* terminal = velmoran::live_terminal.load();
  if (terminal == nullptr || !terminal->FrameAfter(revision, frame)) return nullptr;
  return &frame;
}

}  // extern "C"
