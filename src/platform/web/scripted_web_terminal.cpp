#include "platform/web/scripted_web_terminal.h"

#include <emscripten/emscripten.h>
#include <emscripten/threading.h>

#include <cstdlib>
#include <sstream>

namespace velmoran {

ScriptedWebTerminal::ScriptedWebTerminal(VirtualClock& clock, WebTerminal& page,
                                         const std::string& script)
    : page_(page), twin_(clock) {
  std::istringstream lines(script);
  std::string line;
  while (std::getline(lines, line)) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const size_t count = std::stoul(line.substr(0, tab));
    twin_.WhenText(line.substr(tab + 1), std::vector<InputEvent>(count));
  }
  // The game goes on as long as the test lets it.
  twin_.SetLinger(1e9);
  twin_.SetTimeLimit(1e9);
  twin_.SetEventSource(
      [this](size_t step, size_t count) { return AwaitEvents(step, count); });
}

void ScriptedWebTerminal::Present(const TextScreen& screen, bool mouse_cursor_shown) {
  twin_.Present(screen, mouse_cursor_shown);
  page_.Present(screen, mouse_cursor_shown);
}

std::vector<InputEvent> ScriptedWebTerminal::AwaitEvents(size_t step, size_t count) {
  // The page notes the screen of this moment (a step without keys does not wait for the
  // page, which may draw later frames first) and the test types the step's keys.
  auto* cells = static_cast<uint8_t*>(std::malloc(sizeof(WebFrame::Cells)));
  page_.CopyCells(cells);
  MAIN_THREAD_ASYNC_EM_ASM(
      {
        Module.velmoranPage.due($0, HEAPU8.slice($1, $1 + $2));
        _free($1);
      },
      static_cast<int>(step), cells, static_cast<int>(sizeof(WebFrame::Cells)));
  std::vector<InputEvent> events;
  while (events.size() < count) {
    if (std::optional<InputEvent> event = page_.Poll()) {
      events.push_back(std::move(*event));
    } else {
      page_.WaitForInput(1.0);
    }
  }
  return events;
}

}  // namespace velmoran
