#include "platform/web/web_clock.h"

#include <emscripten/emscripten.h>

namespace velmoran {

double WebClock::Now() {
  // Seconds since the local midnight, with the milliseconds of the browser's clock.
  return EM_ASM_DOUBLE({
    const now = new Date();
    const midnight = new Date(now.getFullYear(), now.getMonth(), now.getDate());
    return (now.getTime() - midnight.getTime()) / 1000;
  });
}

double WebClock::Monotonic() { return emscripten_get_now() / 1000.0; }

}  // namespace velmoran
