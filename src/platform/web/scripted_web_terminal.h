#pragma once
// The page's terminal on the virtual twin's clock, for the browser test that plays a
// scripted game in the page and in the twin and compares them cell for cell. The script
// says at which screen each step is due and how many events it brings; the events
// themselves come through the page (keys pressed in the browser). While a step's events
// are awaited, time stands still, so the page's clock moves exactly as the twin's does.
#include <string>

#include "platform/devices.h"
#include "platform/virtual/virtual_platform.h"
#include "platform/web/web_terminal.h"

namespace velmoran {

class ScriptedWebTerminal : public TerminalDevice {
 public:
  // `script`: one line a step, the number of events, a tab, the text that makes it due.
  ScriptedWebTerminal(VirtualClock& clock, WebTerminal& page, const std::string& script);

  void Present(const TextScreen& screen, bool mouse_cursor_shown) override;
  std::optional<InputEvent> Poll() override { return twin_.Poll(); }
  void WaitForInput(double seconds) override { twin_.WaitForInput(seconds); }
  void Rest(double seconds) override { twin_.Rest(seconds); }
  int MouseButtonCount() override { return twin_.MouseButtonCount(); }
  bool IsMonochrome() override { return false; }
  bool ClosesWithoutNotice() override { return true; }
  // The panel is the page's: the twin's screen, the one compared, has none beside it.
  void PresentSidePanel(const SidePanel& panel) override { page_.PresentSidePanel(panel); }
  PanelRoom SidePanelRoom() override { return page_.SidePanelRoom(); }

 private:
  std::vector<InputEvent> AwaitEvents(size_t step, size_t count);

  WebTerminal& page_;
  VirtualTerminal twin_;
};

}  // namespace velmoran
