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

std::optional<CalendarDate> WebClock::Today() {
  // The browser's local date as year * 10000 + month * 100 + day.
  const int packed = EM_ASM_INT({
    const now = new Date();
    return now.getFullYear() * 10000 + (now.getMonth() + 1) * 100 + now.getDate();
  });
  if (packed <= 0) return std::nullopt;
  return CalendarDate{packed / 10000, packed / 100 % 100, packed % 100};
}

}  // namespace velmoran
