// textfix's measure: the positions both strings have at which they
// differ, plus the difference of the lengths. A CHN to the target's
// character lowers it by exactly 1, so every edit pass makes progress.
//
// TrialMeasures' plain twin is strcomp on every trial copy, which is what
// reference::PositionMeasure (tests/reference/edit_measures.h) counts:
// TrialMeasures.* (tests/textfix/trials_test.cpp) holds the two together.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "edits.h"

namespace textfix::position {

std::int16_t strcomp(const char* s1, const char* s2) {
  std::int16_t l1 = static_cast<std::int16_t>(std::strlen(s1));
  std::int16_t l2 = static_cast<std::int16_t>(std::strlen(s2));
  std::int16_t l = l1 < l2 ? l1 : l2;
  std::int16_t c = 0;
  for (std::int16_t i = 0; i < l; i++)
    if (s1[i] != s2[i]) c++;
  return static_cast<std::int16_t>(c + std::abs(l1 - l2));
}

// A trial changes s1 at one position: before it the trial copy is s1,
// after it s1 moved by one place. So every trial's measure is a count of
// mismatches before the position plus one of the moved rest, each a sum
// kept once for all positions, instead of a copy measured in full.
void TrialMeasures(const char* s1, const char* s2, std::int16_t* del, std::int16_t* ins,
                   std::int16_t* chn) {
  std::int16_t l1 = static_cast<std::int16_t>(std::strlen(s1));
  std::int16_t l2 = static_cast<std::int16_t>(std::strlen(s2));
  std::int16_t l = l1 < l2 ? l1 : l2;
  std::int16_t Before[STRSIZE + 1];  // mismatches of s1 and s2 below i
  Before[0] = 0;
  for (std::int16_t i = 0; i < l; i++) Before[i + 1] = static_cast<std::int16_t>(Before[i] + (s1[i] != s2[i]));

  // DEL at i: s1[t + 1] now stands against s2[t] for t from i below m.
  std::int16_t m = l1 - 1 < l2 ? static_cast<std::int16_t>(l1 - 1) : l2;
  std::int16_t Rest[STRSIZE + 1];  // mismatches of s1[t + 1] and s2[t], t from i below m
  Rest[m > 0 ? m : 0] = 0;
  for (std::int16_t t = static_cast<std::int16_t>(m - 1); t >= 0; t--)
    Rest[t] = static_cast<std::int16_t>(Rest[t + 1] + (s1[t + 1] != s2[t]));
  std::int16_t lengths = static_cast<std::int16_t>(std::abs(l1 - 1 - l2));
  for (std::int16_t i = 0; i < l1; i++)
    del[i] = static_cast<std::int16_t>(i < m ? Before[i] + Rest[i] + lengths : Before[m] + lengths);

  // INS at i: the target's own character at i, then s1[t - 1] against s2[t]
  // for t above i below n.
  std::int16_t n = l1 + 1 < l2 ? static_cast<std::int16_t>(l1 + 1) : l2;
  Rest[n] = 0;
  for (std::int16_t t = static_cast<std::int16_t>(n - 1); t >= 1; t--)
    Rest[t] = static_cast<std::int16_t>(Rest[t + 1] + (s1[t - 1] != s2[t]));
  lengths = static_cast<std::int16_t>(std::abs(l1 + 1 - l2));
  for (std::int16_t i = 0; i < l; i++) ins[i] = static_cast<std::int16_t>(Before[i] + Rest[i + 1] + lengths);

  // CHN at i: only position i can change, to a match.
  lengths = static_cast<std::int16_t>(std::abs(l1 - l2));
  for (std::int16_t i = 0; i < l; i++)
    chn[i] = static_cast<std::int16_t>(Before[l] - (s1[i] != s2[i]) + lengths);
}

}  // namespace textfix::position
