// textfix2's measure. Each character of s1, left to right, is paired with
// the first still-free equal character of s2 and charged the distance it
// moved; a shift already recorded by another character is not charged
// again, so a run of characters that moved together pays once. A
// character without a partner records 1 (which also cancels a later +1),
// and target characters nobody took count 1 each past the end of s1.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "edits.h"

std::int16_t strcomp(const char* s1, const char* s2) {
  std::int16_t Metka[STRSIZE];  // 1: this position of s2 is taken
  std::int16_t Sdvig[STRSIZE];  // what each character of s1 recorded
  std::uint8_t Yes;
  std::int16_t l1 = static_cast<std::int16_t>(std::strlen(s1));
  std::int16_t l2 = static_cast<std::int16_t>(std::strlen(s2));
  for (int i = 0; i < STRSIZE; i++) Metka[i] = Sdvig[i] = 0;

  for (std::int16_t i = 0; i < l1; i++) {
    Yes = 0;
    for (std::int16_t j = 0; j < l2; j++) {
      if (Metka[j] != 0 || s2[j] != s1[i]) continue;
      Metka[j] = 1;
      Sdvig[i] = static_cast<std::int16_t>(j - i);
      for (std::int16_t k = 0; k < l1; k++)
        if (k != i && Sdvig[k] == Sdvig[i]) {
          Sdvig[i] = 0;
          break;
        }
      Yes = 1;
      break;
    }
    if (!Yes) Sdvig[i] = 1;
  }

  std::int16_t c = 0;
  for (std::int16_t i = 0; i < l1; i++) c = static_cast<std::int16_t>(c + std::abs(Sdvig[i]));
  for (std::int16_t j = l1; j < l2; j++)
    if (Metka[j] == 0) c++;
  return c;
}
