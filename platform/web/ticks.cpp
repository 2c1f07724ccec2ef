// The clock on the web page: the page's own (performance.now), in
// milliseconds with a fraction.
#include "../ticks.h"

#include <emscripten.h>

namespace ticks {

std::int64_t Ms() { return static_cast<std::int64_t>(emscripten_get_now()); }

std::int64_t CoarseNs() { return static_cast<std::int64_t>(emscripten_get_now() * 1e6); }

}  // namespace ticks
