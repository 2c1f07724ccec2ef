// The clock of the waits and the frames: monotonic, from an arbitrary
// start. One implementation per system, in platform/<system>/ticks.cpp.
#pragma once

#include <cstdint>

namespace ticks {

// Milliseconds now.
std::int64_t Ms();
// Nanoseconds now, from the cheapest clock the system has, which may run
// a few milliseconds behind (the frame period's clock, asked at every
// output call).
std::int64_t CoarseNs();

}  // namespace ticks
