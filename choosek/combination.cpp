// The count. The calls still to be made wait on a stack of their own, the
// trace goes out a buffer at a time, and a small subtree met again is
// written from the text formed the first time. The plain twin is
// reference::PlainC (tests/reference/count_trace.h), the recursion of the
// rule printing each line: Choosek.EveryTraceAgainstThePlainRecursion
// (tests/choosek/choosek_test.cpp) holds the whole transcript to it.
#include "combination.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "decimal.h"
#include "stdstream.h"

namespace choosek {

bool Overflow = false;

namespace {

// A call of the rule still to be made.
struct Call {
  std::int16_t k, m;
};

// The recursion nests up to m - 1 calls, more than a thread's stack should
// have to hold at m = 32767, so the calls still to be made wait on a stack
// of their own instead. Each expanded call leaves at most one call waiting
// per element taken away, so m entries always suffice.
constexpr int MAX_PENDING = INT16_MAX + 1;

// A count prints a trace line for every call of the rule, so each is
// formatted as printf("\n %d %d", k, m) would, and they reach standard
// output a buffer at a time.
constexpr std::size_t kTraceBytes = 1 << 14;

// The walk below a call depends on its k and m alone, so a small subtree
// prints the same text, and adds the same count, every time it recurs:
// in a large count most lines belong to such repeats. Each subtree of at
// most kMostCached bytes is formed once (from its two sub-calls, already
// formed) and then written whole; the count is the same sum of the base
// cases, taken in larger pieces.
constexpr int kCachedM = 64;                  // k and m below this
constexpr std::size_t kMostCached = 1 << 13;  // bytes of one subtree's trace
constexpr std::size_t kArenaSize = 1 << 22;
struct Subtree {
  bool known;        // the size below is worked out
  bool formed;       // text and count are here
  std::size_t size;  // bytes of its trace, kMostCached + 1 for any larger
  const char* text;
  std::uint64_t count;
};

// Zero at start. The trace is empty between counts (it goes out before C
// returns); the subtrees formed hold only what a (k, m) prints and counts,
// so they stay good for every count after.
struct CountState {
  Call Pending[MAX_PENDING];  // the calls still to be made
  char Trace[kTraceBytes];
  std::size_t TraceLen;
  Subtree Cache[kCachedM][kCachedM];
  char Arena[kArenaSize];  // the text of the subtrees formed
  std::size_t ArenaUsed;
};

CountState state;

void FlushTrace() {
  dos::fwrite_stdout(state.Trace, state.TraceLen);
  state.TraceLen = 0;
}

// One trace line at p; returns its end.
char* PutLine(char* p, std::int16_t k, std::int16_t m) {
  *p++ = '\n';
  *p++ = ' ';
  p = decimal::Put(p, k);
  *p++ = ' ';
  return decimal::Put(p, m);
}

void TraceLine(std::int16_t k, std::int16_t m) {
  constexpr std::size_t kLongest = sizeof "\n -32768 -32768" - 1;
  if (state.TraceLen > kTraceBytes - kLongest) FlushTrace();
  state.TraceLen = static_cast<std::size_t>(PutLine(state.Trace + state.TraceLen, k, m) - state.Trace);
}

bool IsBase(std::int16_t k, std::int16_t m) { return k == m || (k < 2 && m == 1) || k == 1; }
std::uint64_t BaseCount(std::int16_t k, std::int16_t m) { return k == 1 && m != 1 ? static_cast<std::uint64_t>(m) : 1; }

std::size_t LineSize(std::int16_t k, std::int16_t m) {
  char line[24];
  return static_cast<std::size_t>(PutLine(line, k, m) - line);
}

// The size of the trace below (k, m), capped just above kMostCached.
std::size_t Size(std::int16_t k, std::int16_t m) {
  if (k < 1 || m < 1 || k >= kCachedM || m >= kCachedM) return kMostCached + 1;
  Subtree& t = state.Cache[k][m];
  if (!t.known) {
    t.size = LineSize(k, m);
    if (!IsBase(k, m)) t.size += Size(static_cast<std::int16_t>(k - 1), static_cast<std::int16_t>(m - 1));
    if (!IsBase(k, m) && t.size <= kMostCached) t.size += Size(k, static_cast<std::int16_t>(m - 1));
    if (t.size > kMostCached) t.size = kMostCached + 1;
    t.known = true;
  }
  return t.size;
}

// The subtree (k, m), formed when it is small and there is room; null
// otherwise. Its sub-calls are formed first, so the recursion is at most
// kCachedM calls deep.
const Subtree* Formed(std::int16_t k, std::int16_t m) {
  if (Size(k, m) > kMostCached) return nullptr;
  Subtree& t = state.Cache[k][m];
  if (t.formed) return &t;
  if (t.size > kArenaSize - state.ArenaUsed) return nullptr;
  const Subtree* first = nullptr;
  const Subtree* second = nullptr;
  if (!IsBase(k, m)) {
    first = Formed(static_cast<std::int16_t>(k - 1), static_cast<std::int16_t>(m - 1));
    second = Formed(k, static_cast<std::int16_t>(m - 1));
    if (first == nullptr || second == nullptr) return nullptr;
  }
  char* p = state.Arena + state.ArenaUsed;
  t.text = p;
  p = PutLine(p, k, m);
  t.count = BaseCount(k, m);
  if (first != nullptr && second != nullptr) {
    std::memcpy(p, first->text, first->size);
    p += first->size;
    std::memcpy(p, second->text, second->size);
    t.count = first->count + second->count;
  }
  state.ArenaUsed += t.size;
  t.formed = true;
  return &t;
}

}  // namespace

std::uint64_t C(std::int16_t k, std::int16_t m) {
  Overflow = false;
  if (k < 1 || k > m) return 0;
  // The count is the sum of the values the base cases return, so one
  // running total stands for every partial sum r of the recursion: none of
  // those can overflow unless the total does.
  std::uint64_t r = 0;
  int n = 0;
  state.Pending[n++] = {k, m};
  while (n > 0) {
    Call c = state.Pending[--n];
    if (const Subtree* t = Formed(c.k, c.m)) {
      FlushTrace();
      dos::fwrite_stdout(t->text, t->size);
      if (r > UINT64_MAX - t->count) Overflow = true;
      r += t->count;
      continue;
    }
    TraceLine(c.k, c.m);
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
      state.Pending[n++] = {c.k, static_cast<std::int16_t>(c.m - 1)};
      state.Pending[n++] = {static_cast<std::int16_t>(c.k - 1), static_cast<std::int16_t>(c.m - 1)};
      continue;
    }
    if (r > UINT64_MAX - base) Overflow = true;
    r += base;
  }
  FlushTrace();
  return r;
}

}  // namespace choosek
