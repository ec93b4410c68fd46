// The search benchmark of velmoran-engine (levels 3 and 4 over its fixed positions, as
// JSON on standard output) compiled for the web page, to be run in a browser beside the
// native build.
#include <string>

#include "tools/engine/engine_commands.h"

int main() {
  int status = 0;
  for (const char* level : {"3", "4"}) {
    status |= velmoran::RunBenchCommand({"--json", "--twin-to", "0", "--level", level});
  }
  return status;
}
