// The shift measure as first written: one scan of s2 for each character
// of s1, one more of the recorded shifts for each paired character. The
// oracle of the program's one-pass measure and of its trial measures.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "edits.h"
#include "plain_measure.h"

using textfix::STRSIZE;

std::int16_t plain::ShiftStrcomp(const char* s1, const char* s2) {
  std::int16_t Metka[STRSIZE];
  std::int16_t Sdvig[STRSIZE];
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
