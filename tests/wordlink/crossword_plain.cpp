/*
 * Joins words into one line, overlapping each with the end of the line so far where it can, and
 * searches word orders for the shortest result. Every pass builds its line anew, then swaps two
 * words for the next. Counters that stay with the positions, not the words, choose the swap and
 * end the search.
 */
#include "crossword_plain.h"

#include <cstring>
#include <utility>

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
    // The tail of s1 matched to its end: "ab" and "bc" give 1. If s2 ends first, its terminator
    // mismatches: "xabc" and "ab" give 4.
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
    // Strictly shorter, so the first of equal lines is kept.
    if (line.size() < best) {
      best = line.size();
      r.shortest = line;
      r.best = N;
    }
    r.transcript += "\r\n" + line;
    r.last = line;
    // Ties go to the lower position: three counters run 1 1 1, 2 2 1, 3 2 2, 3 3 3, all past nf1 =
    // 2 after three passes.
    int imin = 0, jmin = -1;
    for (int i = 1; i < n; i++)
      if (A[i] < A[imin]) imin = i;
    for (int i = 0; i < n; i++)
      if (i != imin && (jmin < 0 || A[i] < A[jmin])) jmin = i;
    A[imin]++;
    if (jmin >= 0) {
      A[jmin]++;
      std::swap(N[imin], N[jmin]);
    }
    again = false;
    for (int i = 0; i < n; i++)
      if (A[i] <= nf1) again = true;
  }
  r.order = N;
  r.counters = A;
  return r;
}
