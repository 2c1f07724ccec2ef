// The position measure, the oracle of the program's trial measures.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "plain_measure.h"

std::int16_t plain::PositionStrcomp(const char* s1, const char* s2) {
  std::int16_t l1 = static_cast<std::int16_t>(std::strlen(s1));
  std::int16_t l2 = static_cast<std::int16_t>(std::strlen(s2));
  std::int16_t l = l1 < l2 ? l1 : l2;
  std::int16_t c = 0;
  for (std::int16_t i = 0; i < l; i++)
    if (s1[i] != s2[i]) c++;
  return static_cast<std::int16_t>(c + std::abs(l1 - l2));
}
