// The program: the real terminal, speaker and files, then the game until the player quits.
#include <string>
#include <vector>

#include "platform/real/real_platform.h"
#include "platform/system.h"
#include "shell/main_loop.h"
#include "shell/program_options.h"

int main(int argc, char** argv) {
  const velmoran::ProgramArguments arguments =
      velmoran::ReadProgramArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (arguments.exit_status) return *arguments.exit_status;
  auto platform = velmoran::RealPlatform::Start();
  velmoran::sys::Install(platform->AsDevices());
  try {
    velmoran::Main(arguments.command_line);
  } catch (const velmoran::sys::ProgramEnded& ended) {
    return ended.status;
  }
}
