// The program in a web page: the page's canvas, speaker and storage, then the game until
// the player quits. The page passes the letters of its query as the command line.
#include <string>

#include "platform/system.h"
#include "platform/web/web_platform.h"
#include "play/ponder.h"
#include "shell/main_loop.h"

int main(int argc, char** argv) {
  std::string command_line;
  for (int i = 1; i < argc; ++i) command_line += (i > 1 ? " " : "") + std::string(argv[i]);
  auto platform = velmoran::WebPlatform::Start();
  velmoran::sys::Install(platform->AsDevices());
  // The browser test's scripted game is compared with the twin's, which does not ponder.
  if (platform->Scripted() && !platform->PondersInScript()) velmoran::SetPonderWorkers(0);
  int status = 0;
  try {
    velmoran::Main(command_line);
  } catch (const velmoran::sys::ProgramEnded& ended) {
    status = ended.status;
  }
  platform->Ended(status);
  return status;
}
