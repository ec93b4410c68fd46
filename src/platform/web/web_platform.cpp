#include "platform/web/web_platform.h"

#include <emscripten/emscripten.h>
#include <emscripten/threading.h>

#include <atomic>

#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/key_codes.h"
#include "platform/virtual/virtual_platform.h"
#include "platform/web/scripted_web_terminal.h"
#include "platform/web/web_clock.h"
#include "platform/web/web_files.h"
#include "platform/web/web_speaker.h"
#include "platform/web/web_terminal.h"

namespace velmoran {
namespace {

// The terminal the page's thread talks to; set while the game runs.
std::atomic<WebTerminal*> live_terminal{nullptr};

// The room beside the canvas, as the page last said: the page may say it before the
// terminal exists, and the terminal takes it as it starts.
std::mutex room_mutex;
PanelRoom page_room;

void SetPageRoom(PanelRoom room) {
  const std::lock_guard lock(room_mutex);
  page_room = room;
  if (WebTerminal* terminal = live_terminal.load()) terminal->SetPanelRoom(room);
}

void Attach(WebTerminal* terminal) {
  const std::lock_guard lock(room_mutex);
  live_terminal = terminal;
  if (terminal != nullptr) terminal->SetPanelRoom(page_room);
}

// The test's script, when the page was opened with one.
std::string PageScript() {
  const int address = MAIN_THREAD_EM_ASM_INT({
    const text = Module.velmoranPage.script();
    if (text === null) return 0;
    const length = lengthBytesUTF8(text) + 1;
    const address = _malloc(length);
    stringToUTF8(text, address, length);
    return address;
  });
  if (address == 0) return "";
  char* text = reinterpret_cast<char*>(static_cast<uintptr_t>(address));
  std::string script(text);
  std::free(text);
  return script;
}

class WebMachine : public WebPlatform {
 public:
  WebMachine() : script_(PageScript()) {
    if (!script_.empty())
      scripted_ = std::make_unique<ScriptedWebTerminal>(virtual_clock_, terminal_, script_);
    Attach(&terminal_);
  }
  ~WebMachine() override { Attach(nullptr); }

  Devices AsDevices() override {
    if (scripted_) return Devices{&virtual_clock_, scripted_.get(), &virtual_speaker_, &files_};
    return Devices{&clock_, &terminal_, &speaker_, &files_};
  }
  bool Scripted() const override { return scripted_ != nullptr; }
  bool PondersInScript() const override {
    return MAIN_THREAD_EM_ASM_INT({ return Module.velmoranPage.pondersInScript() ? 1 : 0; }) != 0;
  }

  void Ended(int status) override {
    MAIN_THREAD_ASYNC_EM_ASM({ Module.velmoranPage.ended($0); }, status);
  }

 private:
  std::string script_;
  WebClock clock_;
  VirtualClock virtual_clock_;
  WebTerminal terminal_;
  std::unique_ptr<ScriptedWebTerminal> scripted_;
  WebSpeaker speaker_{clock_};
  WebSpeaker virtual_speaker_{virtual_clock_};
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

// The cells the page has beside the canvas for the side panel (0 columns: none).
EMSCRIPTEN_KEEPALIVE void velmoran_web_panel_room(int cols, int rows) {
  velmoran::SetPageRoom(velmoran::PanelRoom{cols, rows});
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
