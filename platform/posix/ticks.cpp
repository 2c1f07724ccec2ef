// The clock on POSIX: CLOCK_MONOTONIC, and its coarse form where the
// system has one.
#include "ticks.h"

#include <ctime>

namespace ticks {

namespace {

std::int64_t Read(clockid_t clock) {
  timespec now{};
  ::clock_gettime(clock, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

std::int64_t Ms() { return Read(CLOCK_MONOTONIC) / 1'000'000; }

std::int64_t CoarseNs() { return Read(CLOCK_MONOTONIC_COARSE); }

}  // namespace ticks
