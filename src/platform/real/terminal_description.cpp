/*
 * Finds a standard stream that is a terminal and asks terminfo, through a description loaded only
 * for that question, whether the cursor can be moved.
 */
#include "platform/real/terminal_description.h"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace velmoran::real {

int TerminalFd() {
  for (int fd : {STDOUT_FILENO, STDERR_FILENO, STDIN_FILENO}) {
    if (isatty(fd)) return fd;
  }
  return -1;
}

bool CanPlaceCursor(std::string& term) {
  const char* name = std::getenv("TERM");
  term = name != nullptr ? name : "";
  const int fd = TerminalFd();
  int found = 0;
  if (setupterm(nullptr, fd >= 0 ? fd : STDOUT_FILENO, &found) != OK) return true;
  const char* cup = tigetstr("cup");
  const bool addressable = cup != nullptr && cup != reinterpret_cast<const char*>(-1);
  const bool hardcopy = tigetflag("hc") > 0;
  // The global is cleared along with the freed description, so that it cannot be left pointing at
  // released memory.
  del_curterm(cur_term);
  cur_term = nullptr;
  return addressable && !hardcopy;
}

}  // namespace velmoran::real
