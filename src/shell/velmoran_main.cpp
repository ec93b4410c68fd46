// The program: the real terminal, speaker and files, then the game until the player quits.
#include <string>

#include "platform/real/real_platform.h"
#include "platform/system.h"
#include "shell/main_loop.h"

int main(int argc, char** argv) {
  std::string command_line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command_line += ' ';
    command_line += argv[i];
  }
  auto platform = velmoran::RealPlatform::Start();
  velmoran::sys::Install(platform->AsDevices());
  try {
    velmoran::Main(command_line);
  } catch (const velmoran::sys::ProgramEnded& ended) {
    return ended.status;
  }
}
