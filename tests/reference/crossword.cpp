/*
 * Joins words by overlapping their ends and searches word orders for the shortest line, in two
 * independent ways. RunCross lists the orders by formula and Best joins each through Join and
 * CrossPos; PlainCross does it all in one loop, picking each swap from the counters. Both take an
 * order before swapping, so the starting order is evaluated and the one left by the last swap is
 * only reported.
 */
#include "reference/crossword.h"

#include <cstring>
#include <utility>

namespace reference {

std::size_t CrossPos(const std::string& s1, const std::string& s2) {
  if (s2.empty()) return s1.size();
  // Only the last occurrence is tried: "abcab" and "abd" give 3, but "aa" and "aab" give 1, not 0.
  std::size_t p = s1.rfind(s2[0]);
  if (p == std::string::npos) return s1.size();
  std::size_t tail = s1.size() - p;
  return tail <= s2.size() && s1.compare(p, tail, s2, 0, tail) == 0 ? p : s1.size();
}

std::string Join(const std::vector<std::string>& words, const std::vector<int>& order) {
  std::string line;
  for (std::size_t k = 0; k < order.size(); k++) {
    const std::string& w = words[static_cast<std::size_t>(order[k] - 1)];
    line = k == 0 ? w : line.substr(0, CrossPos(line, w)) + w;
  }
  return line;
}

std::uint32_t Factorial(int n) {
  std::uint32_t f = 1;
  for (int k = 2; k <= n; k++) f *= static_cast<std::uint32_t>(k);
  return f;
}

std::uint64_t Passes(int n) {
  std::uint64_t raised = static_cast<std::uint64_t>(n) * Factorial(n - 1);
  std::uint64_t p = (raised + 1) / 2;
  // p is 0 for n = 0, or once the 32-bit factorial has wrapped to 0, from 34! on.
  return p == 0 ? 1 : p;
}

CrossRun RunCross(int n) {
  CrossRun r;
  std::vector<int> order;
  for (int k = 1; k <= n; k++) order.push_back(k);
  r.counters.assign(static_cast<std::size_t>(n), 1);
  const std::uint64_t passes = Passes(n);
  for (std::uint64_t k = 0; k < passes; k++) {
    r.orders.push_back(order);
    if (n == 1) {
      r.counters[0]++;  // nothing to swap with: only the one counter rises
      continue;
    }
    // For n = 3 the pairs are 0 and 1, 2 and 0, 1 and 2; each counter then stands at 3, above 2!.
    // PlainCross finds the same pairs by scanning.
    std::size_t i = (2 * k) % n, j = (2 * k + 1) % n;
    std::swap(order[i], order[j]);
    r.counters[i]++;
    r.counters[j]++;
  }
  r.last = order;
  return r;
}

std::vector<int> Best(const std::vector<std::string>& words, const CrossRun& run) {
  std::size_t best = 0, shortest = SIZE_MAX;
  for (std::size_t k = 0; k < run.orders.size(); k++) {
    std::size_t l = Join(words, run.orders[k]).size();
    if (l < shortest) shortest = l, best = k;
  }
  return run.orders[best];
}

std::int16_t PlainCrossPos(const char* s1, const char* s2) {
  std::int16_t l1 = static_cast<std::int16_t>(std::strlen(s1));
  if (*s2 == '\0') return l1;
  const char* Ptr = std::strrchr(s1, *s2);
  if (Ptr == nullptr) return l1;
  const char* Ptr1 = Ptr;
  const char* Ptr2 = s2;
  do {
    ++Ptr1;
    ++Ptr2;
    // The end of s1 is tested before the comparison, so reaching it means the whole tail matched.
    // If s2 ends first, its terminator differs and the loop stops.
    if (*Ptr1 == '\0') return static_cast<std::int16_t>(Ptr - s1);
  } while (*Ptr1 == *Ptr2);
  return l1;
}

std::string PlainJoin(const std::vector<std::string>& words, const std::vector<std::int16_t>& num) {
  static char Buf[8192];
  std::strcpy(Buf, words[num[0] - 1].c_str());
  for (std::size_t i = 1; i < num.size(); i++) {
    const char* w = words[num[i] - 1].c_str();
    std::strcpy(Buf + PlainCrossPos(Buf, w), w);
  }
  return Buf;
}

PlainSearch PlainCross(const std::vector<std::string>& words) {
  std::vector<std::int16_t> N(words.size());
  for (std::size_t i = 0; i < words.size(); i++) N[i] = static_cast<std::int16_t>(i + 1);
  return PlainCross(words, N, std::vector<std::uint32_t>(words.size(), 1));
}

PlainSearch PlainCross(const std::vector<std::string>& words, std::vector<std::int16_t> N,
                       std::vector<std::uint32_t> A) {
  int n = static_cast<int>(words.size());
  std::uint32_t nf1 = 1;
  for (int i = 2; i < n; i++) nf1 *= static_cast<std::uint32_t>(i);
  PlainSearch r;
  std::size_t best = SIZE_MAX;
  bool again = true;
  while (again) {
    std::string line = PlainJoin(words, N);
    if (line.size() < best) {
      best = line.size();
      r.shortest = line;
      r.best = N;
    }
    r.transcript += "\r\n" + line;
    r.last = line;
    int imin = 0, jmin = -1;
    for (int i = 1; i < n; i++)
      if (A[i] < A[imin]) imin = i;
    // Skipping imin keeps the two positions distinct; jmin stays -1 for a single word. Strict
    // comparisons take the lowest position among equals.
    for (int i = 0; i < n; i++)
      if (i != imin && (jmin < 0 || A[i] < A[jmin])) jmin = i;
    A[imin]++;
    if (jmin >= 0) {
      A[jmin]++;
      std::swap(N[imin], N[jmin]);
    }
    // The test follows the pass, so even counters given above (n - 1)! get one pass.
    again = false;
    for (int i = 0; i < n; i++)
      if (A[i] <= nf1) again = true;
  }
  r.order = N;
  r.counters = A;
  return r;
}

}  // namespace reference
