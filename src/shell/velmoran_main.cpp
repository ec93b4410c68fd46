// The program: the real terminal, speaker and files, then the game until the player quits.
#include <iostream>
#include <string>
#include <vector>

#include "platform/real/real_platform.h"
#include "platform/system.h"
#include "shell/main_loop.h"
#include "shell/program_options.h"
#include "shell/record_file.h"

int main(int argc, char** argv) {
  const velmoran::ProgramArguments arguments =
      velmoran::ReadProgramArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (arguments.exit_status) return *arguments.exit_status;
  auto platform = velmoran::RealPlatform::Start();
  velmoran::sys::Install(platform->AsDevices());
  int status = 0;
  try {
    velmoran::Main(arguments.command_line);
  } catch (const velmoran::sys::ProgramEnded& ended) {
    status = ended.status;
  }
  // Said once, where it covers nothing of the game's screen: after the terminal is back.
  platform.reset();
  if (const std::string notice = velmoran::RecordsNotice(); !notice.empty())
    std::cerr << "velmoran: " << notice << "\n";
  return status;
}
