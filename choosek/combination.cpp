#include "combination.h"

#include <cstdlib>

#include "stdstream.h"

bool Overflow = false;

namespace {

// A call of the rule still to be made.
struct Call {
  std::int16_t k, m;
};

// The recursion nests up to m - 1 calls, which no 4096-byte stack (nor a
// comfortable modern one, at m = 32767) should have to hold, so the calls
// still to be made wait here instead. Each expanded call leaves at most one
// call waiting per element taken away, so m entries always suffice.
constexpr int MAX_PENDING = INT16_MAX + 1;
Call Pending[MAX_PENDING];

}  // namespace

std::uint64_t C(std::int16_t k, std::int16_t m) {
  Overflow = false;
  if (k < 1 || k > m) return 0;
  // The count is the sum of the values the base cases return, so one
  // running total stands for every partial sum r of the recursion: none of
  // those can overflow unless the total does.
  std::uint64_t r = 0;
  int n = 0;
  Pending[n++] = {k, m};
  while (n > 0) {
    Call c = Pending[--n];
    dos::printf("\n %d %d", c.k, c.m);
    std::uint64_t base;
    // The base cases stand as the counting rule states them, one by one.
    if (c.k == c.m) {  // NOLINT(bugprone-branch-clone)
      base = 1;
    } else if (c.k < 2 && c.m == 1) {
      base = 1;
    } else if (c.k == 1) {
      base = static_cast<std::uint64_t>(c.m);
    } else {
      if (n + 2 > MAX_PENDING) std::abort();  // cannot happen for 1 <= k <= m
      // The second call is stacked first so the first one's whole walk
      // comes before it.
      Pending[n++] = {c.k, static_cast<std::int16_t>(c.m - 1)};
      Pending[n++] = {static_cast<std::int16_t>(c.k - 1), static_cast<std::int16_t>(c.m - 1)};
      continue;
    }
    if (r > UINT64_MAX - base) Overflow = true;
    r += base;
  }
  return r;
}
