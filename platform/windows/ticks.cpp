// The clock on Windows: the performance counter for the waits, the tick
// count (a few milliseconds coarse, and cheaper) for the frame period.
#include "ticks.h"

#include <windows.h>

namespace ticks {

std::int64_t Ms() {
  static LARGE_INTEGER frequency;
  if (frequency.QuadPart == 0) QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart / (frequency.QuadPart / 1000);
}

std::int64_t CoarseNs() { return static_cast<std::int64_t>(GetTickCount64()) * 1'000'000; }

}  // namespace ticks
