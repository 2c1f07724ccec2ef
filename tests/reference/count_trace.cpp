/*
 * Counts by recursion and logs each call's arguments before descending, so the trace lists the
 * calls in the order they are made.
 */
#include "reference/count_trace.h"

#include <cstdio>

namespace reference {

std::uint64_t PlainC(std::int16_t k, std::int16_t m, std::string& trace) {
  char line[32];
  trace.append(line, static_cast<std::size_t>(std::snprintf(line, sizeof line, "\n %d %d", k, m)));
  if (k == m) return 1;
  if (k < 2 && m == 1) return 1;
  if (k == 1) return static_cast<std::uint64_t>(m);
  // Kept as a statement of its own: both calls append to trace, and the operands of + have no
  // fixed order.
  std::uint64_t r = PlainC(static_cast<std::int16_t>(k - 1), static_cast<std::int16_t>(m - 1), trace);
  return r + PlainC(k, static_cast<std::int16_t>(m - 1), trace);
}

}  // namespace reference
